// The console reader and writer of a number type, declared once per type. The place of
// that declaration is part of the message of every literal the reader rejects.
#pragma once

#include <console/number_types.h>

#include <type_traits>

namespace Console {

/// A place in the source: a file path and a line.
struct Source_Place {
  const char* File;
  int Line;
};

/// The types whose images `Number_IO::Put` writes.
template <typename Item_Type>
concept Unsigned_Number = std::is_unsigned_v<Item_Type>;

template <typename Item_Type>
class Number_IO {
 public:
  /// Captures the place of the declaration, which is where the default arguments are
  /// evaluated.
  constexpr explicit Number_IO(const char* File = __builtin_FILE(), int Line = __builtin_LINE())
      : Declared_At_{File, Line} {}

  Field Default_Width = Type_Image_Width;
  Number_Base Default_Base = 10;

  /// Reads one literal from standard input in free format: skips line ends and blanks,
  /// gathers the literal, evaluates it and checks that nothing of it is left over. The
  /// character that ended the literal stays in standard input. Raises END_ERROR at end of
  /// input before a literal, DATA_ERROR for an unacceptable literal (the message names the
  /// reader's conversion "instantiated at" this declaration), DEVICE_ERROR for a read
  /// error; `Item` then keeps its value.
  void Get(Item_Type& Item) const;

  /// Writes the image of `Item` (right-aligned in `Width` columns, in `Base`) to standard
  /// output in one write request. Raises as `Put` of a text does, and CONSTRAINT_ERROR
  /// for a `Width` or `Base` outside its type. Only for unsigned types: for another, a call
  /// does not compile.
  void Put(Item_Type Item) const requires Unsigned_Number<Item_Type> {
    Put(Item, Default_Width, Default_Base);
  }
  void Put(Item_Type Item, Field Width) const requires Unsigned_Number<Item_Type> {
    Put(Item, Width, Default_Base);
  }
  void Put(Item_Type Item, Field Width, Number_Base Base) const requires Unsigned_Number<Item_Type>;

  const Source_Place& Declared_At() const { return Declared_At_; }

 private:
  // One more than the digits of the largest value: room for a sign.
  static constexpr Field Type_Image_Width = 11;

  Source_Place Declared_At_;
};

extern template void Number_IO<Integer>::Get(Integer&) const;
extern template void Number_IO<Unsigned_32>::Get(Unsigned_32&) const;
extern template void Number_IO<Unsigned_32>::Put(Unsigned_32, Field, Number_Base) const;

/// Reads an `Integer` from standard input, as `Number_IO::Get` does, with the reader for
/// `Integer` that the runtime declares.
void Get(Integer& Item);

}  // namespace Console
