#pragma once

#include <string>

namespace orvek::core {

// Number, pointer and boolean texts. Formatting goes through a bounded print on
// a stack buffer; parsing demands that the whole text is consumed and throws an
// orvek::core::Exception whose message is the text otherwise.

std::string toString(int value);
std::string toString(unsigned int value);
std::string toString(long value);
std::string toString(unsigned long value);
std::string toString(const void* value);
// Six decimals, then trailing zeros of the fraction and a trailing point removed.
std::string toString(double value);
std::string toString(float value);
// Each character as a signed 8-bit value printed with "%x", concatenated.
std::string toHexString(const std::string& text);

// Exactly "0" or "1".
bool toBool(const std::string& text);
// Values beyond the int range give INT_MAX or INT_MIN, as on a 32-bit long.
int toInt(const std::string& text, int base = 10);
// A leading '-' negates modulo 2^32; values above the range give UINT_MAX.
unsigned int toUnsignedInt(const std::string& text, int base = 10);
float toFloat(const std::string& text);
double toDouble(const std::string& text);

} // namespace orvek::core
