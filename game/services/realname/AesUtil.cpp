/*
 * Wraps text for the verification service and unwraps its answers. Outgoing text runs through
 * AESEncrypt and then base64Encode; incoming text takes the reverse path through base64Decode and
 * AESDecrypt, and must also pass isValidUtf8. Both directions derive the key with MD5Byte from
 * KEY() and take the IV from IV(), so the two settings must match the other side's. The inner
 * steps report failure as nullopt, and the two outer methods turn that into a log line and the
 * unchanged input.
 */
#include "game/services/realname/AesUtil.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace glintmoor::ThirdInnerSdk {
namespace {

// Used when the settings give no value. The key text may have any length above zero, since MD5
// brings it to 16 bytes; the IV is used as it stands and must be exactly 16 bytes.
constexpr const char* kDefaultKey = "Kx8&vNq3*Rt6!Wm2%Jd";
constexpr const char* kDefaultIv = "Qm4$Tz8!Lp2&Vx6#";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// True for an empty string too, since the search then finds nothing.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string AesUtil::KEY() {
    return Settings::instance().getString("realname.aesKey", kDefaultKey);
}

std::string AesUtil::IV() {
    return Settings::instance().getString("realname.aesIv", kDefaultIv);
}

std::string AesUtil::encryptWithAES(const std::string& message) {
    if (isBlank(message)) {
        Log::info("AesUtil: nothing to encrypt, the input is empty");
        return message;
    }
    std::optional<std::vector<std::uint8_t>> key = MD5Byte(KEY());
    // An empty key text gives no digest, so the cipher is not called and the failure branch below
    // handles both cases. The message is encrypted untrimmed: the blank test above does not alter
    // it.
    std::optional<std::string> sealed = key ? AESEncrypt(message, *key, IV()) : std::nullopt;
    if (!sealed) {
        Log::error("AesUtil: encryption failed: the key or the IV is not 16 bytes");
        return message;
    }
    return *sealed;
}

std::string AesUtil::decryptWithAES(const std::string& message) {
    if (message.empty()) {
        Log::info("AesUtil: nothing to decrypt, the input is empty");
        return message;
    }
    // Preset for the one case where AESDecrypt is not called and so cannot set the reason itself.
    std::string error = "the key text is empty";
    std::optional<std::vector<std::uint8_t>> key = MD5Byte(KEY());
    std::optional<std::string> opened = key ? AESDecrypt(message, *key, IV(), error) : std::nullopt;
    if (!opened) {
        // The length, not the text: an answer may carry what the player typed.
        Log::error("AesUtil: decryption of a " + std::to_string(message.size()) +
                   "-byte message failed: " + error);
        return message;
    }
    return *opened;
}

std::optional<std::string> AesUtil::AESEncrypt(const std::string& text,
                                               const std::vector<std::uint8_t>& password,
                                               const std::string& iv) {
    if (password.size() != 16 || iv.size() != 16) {
        return std::nullopt;
    }
    // The smart pointer frees the context on the early returns as well as at the end.
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, password.data(),
                                       reinterpret_cast<const unsigned char*>(iv.data())) != 1) {
        return std::nullopt;
    }
    // PKCS#7 adds 1 to 16 bytes, so one extra block is enough room: 5 bytes of text become 16, and
    // 16 bytes become 32 because a full block of padding is added.
    std::vector<std::uint8_t> out(text.size() + 16);
    int written = 0;
    int last = 0;
    // Update writes the complete blocks and Final the padded last one, which must land right
    // behind them; hence the offset by written.
    if (EVP_EncryptUpdate(context.get(), out.data(), &written,
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return base64Encode(out);
}

std::optional<std::string> AesUtil::AESDecrypt(const std::string& text,
                                               const std::vector<std::uint8_t>& password,
                                               const std::string& iv, std::string& error) {
    if (password.size() != 16 || iv.size() != 16) {
        error = "the key or the IV is not 16 bytes";
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> sealed = base64Decode(text);
    if (!sealed) {
        error = "the message is not Base64";
        return std::nullopt;
    }
    // Padded CBC output is never empty and comes in 16-byte blocks, so other lengths are refused
    // before the cipher runs.
    if (sealed->empty() || sealed->size() % 16 != 0) {
        error = "the message is not a whole number of cipher blocks";
        return std::nullopt;
    }
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, password.data(),
                                       reinterpret_cast<const unsigned char*>(iv.data())) != 1) {
        error = "the cipher could not be set up";
        return std::nullopt;
    }
    // Decrypted text is shorter than its input, but the cipher call may need a spare block of room
    // while it works; the resize below cuts the string to the bytes really written.
    std::string out(sealed->size() + 16, '\0');
    int written = 0;
    int last = 0;
    if (EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                          sealed->data(), static_cast<int>(sealed->size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(out.data()) + written,
                            &last) != 1) {
        error = "bad padding (a wrong key or a damaged message)";
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + last));
    // Padding can come out valid by chance under a wrong key, so the text itself is checked as
    // well.
    if (!isValidUtf8(out)) {
        error = "the plain text is not UTF-8";
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> AesUtil::MD5Byte(const std::string& input) {
    if (input.empty()) {
        return std::nullopt;
    }
    // The buffer has room for OpenSSL's largest digest; the resize below leaves MD5's 16 bytes,
    // the key length AESEncrypt and AESDecrypt insist on.
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_Digest(input.data(), input.size(), digest.data(), &size, EVP_md5(), nullptr) != 1) {
        return std::nullopt;
    }
    digest.resize(size);
    return digest;
}

std::string AesUtil::base64Encode(const std::vector<std::uint8_t>& bytes) {
    // Four characters for each started group of three bytes, plus one for the terminating NUL that
    // EVP_EncodeBlock writes. 16 bytes give 4 * 6 + 1 = 25, and the resize to the returned 24
    // drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                     static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(size));
    return out;
}

std::optional<std::vector<std::uint8_t>> AesUtil::base64Decode(const std::string& text) {
    // EVP_DecodeBlock takes malformed text and counts padding as data: check first.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // "=" may stand in the last two places alone. In a text of 8, index 5 fails because 7
            // < 8, while index 6 passes.
            if (i + 2 < text.size()) {
                return std::nullopt;
            }
            ++padding;
        } else if (padding > 0 || !isBase64Char(c)) {
            return std::nullopt;
        }
    }
    // Four characters decode to three bytes, padding included as zero bytes. "QQ==" yields 3
    // bytes, and taking off its 2 padding characters leaves the single byte 0x41. An empty text
    // passes and gives an empty result, which AESDecrypt then refuses.
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    const int size =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (size < 0 || static_cast<std::size_t>(size) < padding) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(size) - padding);
    return out;
}

// Walks the text one code point at a time: the lead byte tells how many continuation bytes follow,
// and each of these adds six bits to point. E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC. An
// empty text is valid.
bool AesUtil::isValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            point = c & 0x07;
        } else {
            return false;
        }
        // The sequence's last byte is at i + extra; a text that ends before it is cut off in
        // mid-character, and reading on would leave the string.
        if (i + extra >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3F);
        }
        // Smallest code point that needs 1, 2 or 3 continuation bytes, indexed by extra. A lower
        // value is an overlong form: C0 80 decodes to 0, below 0x80. Surrogates and values above
        // 0x10FFFF are not characters either.
        const std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (point < smallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace glintmoor::ThirdInnerSdk
