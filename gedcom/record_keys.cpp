#include "gedcom/record_keys.h"

#include <cstdint>

#include "data/block.h"

// The four bytes of the number, least significant first, then reversed: the
// most significant byte leads, so the texts sort as the numbers do. Number 0
// gives four NUL bytes, the empty link.
void NUMTOKEY() {
  uint32_t u = static_cast<uint32_t>(sb.RECNO);
  std::string little(4, '\0');
  for (int i = 0; i < 4; ++i) little[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
  sb.KEYWORK.assign(little.rbegin(), little.rend());
}

// The bytes of the text reversed and read least significant first, which is
// reading them most significant first. A text shorter than four bytes counts
// as if NUL bytes followed it; bytes after the fourth are not looked at.
void KEYTONUM() {
  uint32_t u = 0;
  for (size_t i = 0; i < 4; ++i) {
    unsigned char b = i < sb.KEYWORK.size() ? static_cast<unsigned char>(sb.KEYWORK[i]) : 0;
    u = (u << 8) | b;
  }
  sb.RECNO = static_cast<int32_t>(u);
}
