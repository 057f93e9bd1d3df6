#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number texts used wherever the program reads or shows a number.

// Integer text conversion: optional leading spaces, then either an optional
// sign and decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or
// "0X". Nothing else (trailing spaces included) is accepted; the value must fit
// a signed 32-bit integer. Throws GlebeError "''%s'' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// StrToInt for a tile id typed without prefix: "$" is put in front.
std::int32_t TileIdTextToInt(std::string_view text);

// The n low bytes (1 to 4) of value as upper-case hex pairs, most significant
// first, separated by single blanks: IntToSpacedHex(418, 2) == "01 A2".
std::string IntToSpacedHex(std::int64_t value, int byteCount);

// Inverse of IntToSpacedHex for two bytes: upper-cases, removes every blank,
// then needs exactly four hex digits. Throws GlebeError "Input not SpacedHex".
int SpacedHexToInt(std::string_view text);
