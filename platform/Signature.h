#pragma once
// Checking a detached Ed25519 signature (OpenSSL's libcrypto): files the program takes from the
// network are believed only when signed by the key built into the program.
#include <array>
#include <cstdint>
#include <string_view>

using TEd25519PublicKey = std::array<uint8_t, 32>;
inline constexpr size_t kEd25519SignatureSize = 64;

// True when signature (64 bytes) is the key's signature of message.
bool VerifyEd25519Signature(const TEd25519PublicKey& key, std::string_view message, std::string_view signature);
