#pragma once

// Test seam: what tests read of the form's own work that the screen does not
// show at once. Nothing in the program includes this header.

namespace niteiru {

class TBitmap;
class TForm1;

namespace unit1_testing {

// The template that the rows are compared with, and the scratch bitmap that
// row drawings capture into; null before FormCreate and after FormDestroy.
[[nodiscard]] const TBitmap* templateBitmap(const TForm1& form);
[[nodiscard]] const TBitmap* tileBitmap(const TForm1& form);

} // namespace unit1_testing

} // namespace niteiru
