// A root class and a derived class with a two-operand overridable operation whose body is
// chosen by the class of the first operand alone.
#pragma once

#include <console/failure.h>

#include <array>

namespace Double_Tagged_Type {

class T1 {
 public:
  virtual ~T1() = default;

  /// `T1`'s body, with this object as `D1`: writes "Concrete = D1;  Classwide = D2" to
  /// standard output. The second operand, any object of the class, is not looked at.
  virtual void Process(const T1& D2) const;

 private:
  friend T1* Add_To_Collection(T1* Object);
  friend void Finalize_Collection();
  T1* Next_In_Collection_ = nullptr;
};

class T2 : public T1 {
 public:
  /// `T2`'s body, with this object as `D2`: writes "Concrete = D2;  Classwide = D1".
  void Process(const T1& D1) const override;
};

/// A reference to an object of `T1` or of a class derived from it; null when never set.
using T1_Reference = T1*;

/// An array of references with the bounds `First` .. `Last`, null unless given values.
template <int First, int Last>
class T1_Class {
 public:
  static_assert(First <= Last);
  std::array<T1_Reference, static_cast<std::size_t>(Last - First + 1)> Elements{};

  /// The element at `Index`; raises CONSTRAINT_ERROR outside the bounds.
  T1_Reference& operator()(int Index) {
    if (Index < First || Index > Last) Console::Raise_Here(Console::CONSTRAINT_ERROR);
    return Elements[static_cast<std::size_t>(Index - First)];
  }
};

/// Calls `Process` with `D1` as the first operand, so `D1`'s class chooses the body.
void Process_All(const T1& D1, const T1& D2);

/// Makes a new object through the collection of `T1_Reference`, which owns it until the
/// collection is finalized. Raises STORAGE_ERROR when the heap refuses it.
T1_Reference New_T1();
T1_Reference New_T2();

/// Sets up the class pair: registers the collection for finalization.
void Elaborate();

}  // namespace Double_Tagged_Type
