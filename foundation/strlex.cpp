/*
 * Cuts text into tokens without changing it. Get skips leading delimiters, then records the
 * token's start, the delimiter after it and its length, and can copy the token out. A null text
 * resumes at lastEnd, so First starts a scan and Next continues it. Once the text runs out,
 * lastEnd is null and Next returns null until First is called again.
 */
#include "foundation/strlex.h"

#include <climits>
#include <cstring>

const char strlex_default_pic[] = " \r\n\t\f\v";

namespace {

// NUL is excluded because strchr also finds the terminator of pic. Without this, the end of the
// text would count as a delimiter and the skip loop would run past it.
bool IsDelim(const char* pic, char c) { return c != '\0' && std::strchr(pic, c) != nullptr; }

}  // namespace

CStrLex::CStrLex(const char* set) { SetPic(set); }

CStrLex::~CStrLex() = default;

void CStrLex::SetPic(const char* set) { pic = set != nullptr ? set : strlex_default_pic; }

const char* CStrLex::Get(const char* text, char* buf, std::size_t cap) {
  if (buf != nullptr && cap > 0) buf[0] = '\0';
  if (text == nullptr) text = lastEnd;  // continue after the last token
  lastBegin = nullptr;
  if (text == nullptr) return nullptr;

  while (IsDelim(pic, *text)) ++text;
  if (*text == '\0') {
    lastEnd = nullptr;
    return nullptr;
  }

  lastBegin = text;
  lastEnd = std::strpbrk(text, pic);
  // For example, "ab cd" with pic " " gives len 2 and lastEnd at the blank. Next then resumes
  // there and yields "cd" with lastEnd null.
  std::size_t len = lastEnd != nullptr ? static_cast<std::size_t>(lastEnd - text) : std::strlen(text);
  // A token longer than the 16-bit length can hold reports the largest length.
  lastLen = static_cast<short>(len > SHRT_MAX ? SHRT_MAX : len);

  if (buf != nullptr && cap > 0) {
    std::size_t n = len < cap - 1 ? len : cap - 1;
    std::memcpy(buf, text, n);
    buf[n] = '\0';
  }
  return lastBegin;
}

const char* CStrLex::First(const char* text, char* buf, std::size_t cap) { return Get(text, buf, cap); }

const char* CStrLex::Next(char* buf, std::size_t cap) { return Get(nullptr, buf, cap); }
