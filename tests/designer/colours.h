#pragma once
// The plain colours the designer's tests paint and look for, as Windows RGB
// values 0x00BBGGRR. A test brings them in with `using namespace
// test::colours;`.

#include "platform/image/picture.h"

namespace tuvexa::test::colours {

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kGreen = 0x00FF00;
inline constexpr Colour kBlue = 0xFF0000;
inline constexpr Colour kYellow = 0x00FFFF;

}  // namespace tuvexa::test::colours
