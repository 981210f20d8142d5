#pragma once
// A key pair of a test's own, signing texts as the update server does (Ed25519), so that the
// program's signature check can be given the public key and files signed with it.
#include <openssl/evp.h>

#include <string>

#include "platform/Signature.h"

namespace testsupport {

class TEd25519TestSigner {
public:
  TEd25519TestSigner() { FKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"); }
  ~TEd25519TestSigner() { EVP_PKEY_free(FKey); }
  TEd25519TestSigner(const TEd25519TestSigner&) = delete;
  TEd25519TestSigner& operator=(const TEd25519TestSigner&) = delete;

  TEd25519PublicKey PublicKey() const {
    TEd25519PublicKey key{};
    size_t length = key.size();
    EVP_PKEY_get_raw_public_key(FKey, key.data(), &length);
    return key;
  }
  std::string Sign(const std::string& text) const {
    std::string signature(64, '\0');
    size_t length = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, FKey);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EVP_MD_CTX_free(context);
    return signature;
  }

private:
  EVP_PKEY* FKey = nullptr;
};

}  // namespace testsupport
