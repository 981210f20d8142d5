/*
 * Has OpenSSL verify the whole message in one call, answering false for any failure on the way and
 * freeing the key and context before returning.
 */
#include "platform/Signature.h"

#include <openssl/evp.h>

bool VerifyEd25519Signature(const TEd25519PublicKey& key, std::string_view message, std::string_view signature) {
  if (signature.size() != kEd25519SignatureSize) return false;
  EVP_PKEY* publicKey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size());
  if (!publicKey) return false;
  bool valid = false;
  if (EVP_MD_CTX* context = EVP_MD_CTX_new()) {
    // Ed25519 does its own hashing, so no digest is named. Only 1 means success; errors may come
    // back as negative values.
    valid = EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, publicKey) == 1 &&
            EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                             reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    EVP_MD_CTX_free(context);
  }
  EVP_PKEY_free(publicKey);
  return valid;
}
