// The bytes that mark an executable as this program, the one a finished menu is a copy of.
//
// The player's start-up code compiles the signature in; the build accepts a program to copy only
// when it finds it there. Everything else holds the signature only in encoded form (decoded at run
// time), so the tools, which link the build but are no players, never carry it themselves.
#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>

#define MENUVIA_PLAYER_SIGNATURE "\x7fMenuvia player program\x01\x93\x2c"

namespace PlayerSignatureCoding {
constexpr std::size_t Size = sizeof(MENUVIA_PLAYER_SIGNATURE) - 1;
constexpr char Key = 0x5a;

constexpr std::array<char, Size> Encode(const char (&text)[Size + 1]) {
  std::array<char, Size> out{};
  for (std::size_t i = 0; i < Size; ++i) out[i] = static_cast<char>(text[Size - 1 - i] ^ Key);
  return out;
}
// Evaluated by the compiler: only the encoded bytes reach a program that includes this header.
inline constexpr std::array<char, Size> Encoded = Encode(MENUVIA_PLAYER_SIGNATURE);
}  // namespace PlayerSignatureCoding

// The signature as the player carries it.
inline QByteArray PlayerSignature() {
  using namespace PlayerSignatureCoding;
  QByteArray bytes(static_cast<qsizetype>(Size), Qt::Uninitialized);
  for (std::size_t i = 0; i < Size; ++i)
    bytes[static_cast<qsizetype>(Size - 1 - i)] = static_cast<char>(Encoded[i] ^ Key);
  return bytes;
}
