#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glintmoor::ThirdInnerSdk {

// The envelope of the verification service: AES-128-CBC with PKCS#7 padding, the key the MD5
// digest of a shared key text, a fixed IV, and standard Base64 (padded, no line breaks) on the
// wire. The key text and the IV are the settings "realname.aesKey" and "realname.aesIv"; no log
// line carries either, nor the text being wrapped.
class AesUtil {
public:
    static std::string KEY();
    static std::string IV();

    // Blank input (after trimming) comes back unchanged; so does any input when the cipher
    // cannot run.
    static std::string encryptWithAES(const std::string& message);
    // Empty input comes back unchanged, and so does input that does not unwrap (not Base64, a
    // wrong key, bad padding, not UTF-8), with a logged note.
    static std::string decryptWithAES(const std::string& message);

    // nullopt when the key is not 16 bytes or the IV not 16 bytes.
    static std::optional<std::string> AESEncrypt(const std::string& text,
                                                 const std::vector<std::uint8_t>& password,
                                                 const std::string& iv);
    // nullopt, with `error` saying why, when `text` is not strict Base64 or does not decrypt to
    // UTF-8 text.
    static std::optional<std::string> AESDecrypt(const std::string& text,
                                                 const std::vector<std::uint8_t>& password,
                                                 const std::string& iv, std::string& error);
    // The 16-byte digest of the UTF-8 bytes; nullopt for an empty input.
    static std::optional<std::vector<std::uint8_t>> MD5Byte(const std::string& input);

    static std::string base64Encode(const std::vector<std::uint8_t>& bytes);
    // Strict: length a multiple of 4, the standard alphabet, "=" only as the last one or two.
    static std::optional<std::vector<std::uint8_t>> base64Decode(const std::string& text);
    static bool isValidUtf8(const std::string& text);
};

}  // namespace glintmoor::ThirdInnerSdk
