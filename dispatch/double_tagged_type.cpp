// The bodies of `Process`, and the collection that owns the objects made through
// `T1_Reference`.
#include "double_tagged_type.h"

#include <console/heap.h>
#include <console/lifecycle.h>
#include <console/text_output.h>

#include <new>

namespace Double_Tagged_Type {
namespace {

T1* Collection_Head = nullptr;

template <typename Class>
T1_Reference Make() {
  void* Block = Console::Heap_Allocate(sizeof(Class));
  if (Block == nullptr) Console::Raise_Here(Console::CONSTRAINT_ERROR);
  return Add_To_Collection(new (Block) Class);
}

}  // namespace

void T1::Process(const T1& D2) const {
  (void)D2;
  Console::Put("Concrete = D1;  Classwide = D2");
}

void T2::Process(const T1& D1) const {
  (void)D1;
  Console::Put("Concrete = D2;  Classwide = D1");
}

// Virtual dispatch always finds a body: neither class is abstract, which the compiler checks.
void Process_All(const T1& D1, const T1& D2) {
  D1.Process(D2);
}

T1* Add_To_Collection(T1* Object) {
  Object->Next_In_Collection_ = Collection_Head;
  Collection_Head = Object;
  return Object;
}

void Finalize_Collection() {
  while (T1* Object = Collection_Head) {
    Collection_Head = Object->Next_In_Collection_;
    Object->~T1();
    Console::Heap_Free(Object);
  }
}

T1_Reference New_T1() {
  return Make<T1>();
}
T1_Reference New_T2() {
  return Make<T2>();
}

void Elaborate() {
  Console::Register_Finalization(&Finalize_Collection);
}

}  // namespace Double_Tagged_Type
