/*
 * Converts between text and numbers without depending on the locale. parse_odds and
 * whole_number_or_zero trim the text, require the whole of it to be a plain decimal, and then pass
 * it to the shared convert template, which wraps std::from_chars. parse_odds also folds full-width
 * characters first. leading_number reads only the digits at the start of the text and ignores
 * whatever follows. number_text writes a double back as decimal text with no exponent, and bad or
 * non-finite values become "0", 0.0 or no value rather than an error.
 */
#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quilo {
namespace {

// Only ASCII 0-9 count, so parse_odds must fold full-width digits before its check.
bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Full-width digits, signs, point and blank to their half-width forms.
QString to_half_width(const QString& text) {
  QString out;
  // Each input unit becomes exactly one output unit, so the result always has the input's length.
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
      out.append(QChar(u - 0xFF10 + '0'));
    else if (u == 0xFF0E)
      out.append(QLatin1Char('.'));
    else if (u == 0xFF0B)
      out.append(QLatin1Char('+'));
    else if (u == 0xFF0D || u == 0x2212)
      out.append(QLatin1Char('-'));
    else if (u == 0x3000)
      out.append(QLatin1Char(' '));
    else
      out.append(c);
  }
  return out;
}

// Matches [+-]?(digits)?(.digits)? with at least one digit over the whole text.
bool is_plain_decimal(const QString& t) {
  int i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
  int digits = 0;
  while (i < t.size() && is_digit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i, ++digits;
  }
  // Example: "-" or "." has no digit and fails, "5." and ".5" pass, and "1.2.3" stops at the
  // second point, leaving i short of the size.
  return digits > 0 && i == t.size();
}

// Locale-independent conversion of a plain decimal ("+" allowed). Too large
// is infinity; too small to hold is zero with its sign, as a plain decimal
// such as 0.000...01 is still a number.
template <typename T>
T convert(std::string s) {
  // std::from_chars rejects a leading '+', so it is dropped here.
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  T v{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // On overflow or underflow from_chars leaves v untouched, so the integer part decides. All zeros
  // or empty, as in "-0.000…1", gives a signed zero; anything else gives a signed infinity.
  if (r.ec == std::errc::result_out_of_range) {
    const bool negative = !s.empty() && s[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t point = s.find('.');
    // With no point, npos keeps the whole rest of the string as the integer part.
    const std::string whole = s.substr(start, point == std::string::npos ? std::string::npos : point - start);
    const bool below_one = whole.find_first_not_of('0') == std::string::npos;
    if (below_one) return negative ? -T(0) : T(0);
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  }
  return v;
}

}  // namespace

// Only ASCII spaces are stripped; tabs and other whitespace stay, unlike QString::trimmed.
QString trim_blanks(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && text[b] == QLatin1Char(' ')) ++b;
  while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
  return text.mid(b, e - b);
}

double leading_number(const QString& text) {
  int i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  std::string s;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
    s += char(text[i++].unicode());
  bool any = false;
  while (i < text.size() && is_digit(text[i])) s += char(text[i++].unicode()), any = true;
  if (i < text.size() && text[i] == QLatin1Char('.')) {
    s += '.';
    ++i;
    while (i < text.size() && is_digit(text[i])) s += char(text[i++].unicode()), any = true;
  }
  if (!any) return 0.0;
  const double v = convert<double>(s);
  // A digit run too long for a double overflows to infinity, which is reported as 0.
  return std::isfinite(v) ? v : 0.0;
}

QString number_text(double value) {
  // NaN, both infinities and both zeros print as "0", so no "-0" appears here.
  if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
  // Whole values print every digit with no exponent, e.g. 1e20 as "100000000000000000000".
  if (value == std::floor(value)) return QString::number(value, 'f', 0);
  // 15 significant digits hide binary noise: 0.1+0.2 prints "0.3".
  QString t = QString::number(value, 'g', 15);
  if (!t.contains(QLatin1Char('e'))) return t;
  // Tiny fractions: plain decimal digits instead of an exponent.
  t = QString::number(value, 'f', 20);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  // A value below 1e-20, such as 1e-25, rounds to all zeros, and the two chops leave "0".
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

std::optional<float> parse_odds(const QString& text) {
  // Folding first lets full-width input such as "１．５" pass the check below.
  const QString t = to_half_width(text).trimmed();
  // Exponents, "inf", "nan" and hex, which from_chars could otherwise read, are refused here.
  if (!is_plain_decimal(t)) return std::nullopt;
  const float v = convert<float>(t.toStdString());
  // A value too large for a float is no value, while underflow to zero is kept.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

double whole_number_or_zero(const QString& text) {
  const QString t = text.trimmed();
  // Fractions pass too: " 2.5 " gives 2.5, and "1e3" or full-width digits give 0.
  if (!is_plain_decimal(t)) return 0.0;
  const double v = convert<double>(t.toStdString());
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace quilo
