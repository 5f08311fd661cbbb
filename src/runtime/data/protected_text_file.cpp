/*
 * Holds a whole text file in memory between open and close, decrypting it on the way in and
 * encrypting it on the way out when there is a password. Reads and edits work on text_ at the
 * shared offset pos_, and edits only mark the text dirty. close() is the one place that writes to
 * disk, and it ends in forget(), which wipes the state, so the object can then open another file.
 * Opening must come first and happens on the UI thread.
 */
#include "runtime/data/protected_text_file.h"

#include <sodium.h>

#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace rt {

namespace {

constexpr std::string_view kMagic = "LZPT1\n";
constexpr size_t kSaltBytes = 16;
// The salt serves as the key of crypto_generichash, which refuses keys shorter than this minimum.
static_assert(kSaltBytes >= crypto_generichash_KEYBYTES_MIN);

std::string deriveKey(const std::string& password, const std::string& salt) {
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), key.size(),
                       reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                       reinterpret_cast<const unsigned char*>(salt.data()), salt.size());
    return key;
}

}  // namespace

// The result of close() is lost here, so a caller that must know whether the write succeeded calls
// close() itself.
ProtectedTextFile::~ProtectedTextFile() { close(); }

bool ProtectedTextFile::openRead(const std::string& path, const std::string& password) {
    return openFile(path, password, false);
}

bool ProtectedTextFile::openReadWrite(const std::string& path, const std::string& password) {
    return openFile(path, password, true);
}

bool ProtectedTextFile::openFile(const std::string& path, const std::string& password, bool writable) {
    assertUiThread();
    ensureSodium();
    // Writes back and wipes a file still open in this object before path_ is replaced.
    close();
    path_ = nativePath(path);
    auto bytes = readAll(path_);
    bool created = false;
    if (!bytes) {
        // Only a file that is really absent is created; one that exists but cannot be read fails,
        // so it is not replaced by an empty one.
        if (!writable || exists(path_))
            return false;
        bytes = std::string();
        created = true;
    }

    if (!password.empty() && bytes->size() >= kMagic.size() && bytes->compare(0, kMagic.size(), kMagic) == 0) {
        const size_t header = kMagic.size() + kSaltBytes + crypto_secretbox_NONCEBYTES;
        // The header takes 6 + 16 + 24 = 46 bytes and the MAC 16, so anything under 62 is damaged.
        // This also keeps the length subtraction below from wrapping.
        if (bytes->size() < header + crypto_secretbox_MACBYTES)
            return false;
        salt_ = bytes->substr(kMagic.size(), kSaltBytes);
        key_ = deriveKey(password, salt_);
        const auto* nonce = reinterpret_cast<const unsigned char*>(bytes->data() + kMagic.size() + kSaltBytes);
        const auto* boxed = reinterpret_cast<const unsigned char*>(bytes->data() + header);
        size_t boxedLen = bytes->size() - header;
        text_.assign(boxedLen - crypto_secretbox_MACBYTES, '\0');
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text_.data()), boxed, boxedLen, nonce,
                                       reinterpret_cast<const unsigned char*>(key_.data())) != 0) {
            // open_ is still false, but salt_, key_ and text_ are already filled and must not
            // outlive the failed open.
            forget();
            return false;
        }
        encrypted_ = true;
    } else if (password.empty() && bytes->compare(0, kMagic.size(), kMagic) == 0) {
        return false;  // an encrypted file cannot be read without its password
    } else {
        text_ = std::move(*bytes);
        if (!password.empty()) {
            // The key is prepared now because the password is not kept; close() needs only key_
            // and salt_ to encrypt.
            salt_.assign(kSaltBytes, '\0');
            randombytes_buf(salt_.data(), salt_.size());
            key_ = deriveKey(password, salt_);
        }
    }

    open_ = true;
    writable_ = writable;
    pos_ = 0;
    // A missing file comes into being at open, so the caller sees it at once; a plain legacy file is
    // left alone until something is written.
    dirty_ = created;
    // With open_, writable_ and dirty_ set, close() writes the empty file. The second openFile
    // then finds it on disk, so the recursion goes one level deep.
    if (created && !close()) {
        forget();
        return false;
    }
    if (created) {
        // close() wiped the state; open the new, empty file again with the same password.
        return openFile(path, password, writable);
    }
    return true;
}

bool ProtectedTextFile::eof() const { return !open_ || pos_ >= text_.size(); }

std::string ProtectedTextFile::readLine() {
    if (eof())
        return {};
    size_t lf = text_.find('\n', pos_);
    size_t end = lf == std::string::npos ? text_.size() : lf;
    // In "ab\r\n" from 0, the LF is at 3, the content ends at 2 and pos_ becomes 4. The end > pos_
    // test matters when pos_ lies between CR and LF: without it the length would wrap below zero.
    size_t contentEnd = (end > pos_ && text_[end - 1] == '\r') ? end - 1 : end;
    std::string line = text_.substr(pos_, contentEnd - pos_);
    pos_ = lf == std::string::npos ? text_.size() : lf + 1;
    return line;
}

bool ProtectedTextFile::setPosition(size_t byte) {
    if (!open_ || byte > text_.size())
        return false;
    pos_ = byte;
    return true;
}

void ProtectedTextFile::moveToEnd() { pos_ = text_.size(); }

bool ProtectedTextFile::deleteBytes(size_t count) {
    if (!open_ || !writable_ || pos_ > text_.size())
        return false;
    // With 10 bytes, position 8 and count 5, the last 2 bytes are removed and the result is false,
    // so false does not mean the text is unchanged.
    size_t n = std::min(count, text_.size() - pos_);
    if (n == 0)
        return count == 0;
    text_.erase(pos_, n);
    dirty_ = true;
    return n == count;
}

bool ProtectedTextFile::insertLine(std::string_view text) {
    if (!open_ || !writable_)
        return false;
    std::string line(text);
    line += "\r\n";
    // pos_ never exceeds the text size, which insert requires; bytes from pos_ on move behind the
    // new line, even in mid-line.
    text_.insert(pos_, line);
    pos_ += line.size();
    dirty_ = true;
    return true;
}

bool ProtectedTextFile::close() {
    if (!open_) {
        forget();
        return true;
    }
    bool ok = true;
    if (dirty_ && writable_) {
        std::string out;
        if (key_.empty()) {
            out = text_;
        } else {
            // The salt and key stay the same across writes of one opening, so each write needs its
            // own nonce.
            unsigned char nonce[crypto_secretbox_NONCEBYTES];
            randombytes_buf(nonce, sizeof nonce);
            out.reserve(kMagic.size() + kSaltBytes + sizeof nonce + crypto_secretbox_MACBYTES + text_.size());
            out.append(kMagic);
            out.append(salt_);
            out.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
            size_t at = out.size();
            out.resize(at + crypto_secretbox_MACBYTES + text_.size());
            crypto_secretbox_easy(reinterpret_cast<unsigned char*>(out.data() + at),
                                  reinterpret_cast<const unsigned char*>(text_.data()), text_.size(), nonce,
                                  reinterpret_cast<const unsigned char*>(key_.data()));
        }
        ok = writeAll(path_, out);
    }
    // Runs after a failed write too, so the edits are gone from memory and cannot be retried
    // through this object.
    forget();
    return ok;
}

void ProtectedTextFile::forget() {
    // Zeroing comes before clear(), which only resets the length and would leave the bytes in the
    // buffer.
    if (!key_.empty())
        sodium_memzero(key_.data(), key_.size());
    if (!text_.empty())
        sodium_memzero(text_.data(), text_.size());
    key_.clear();
    text_.clear();
    salt_.clear();
    open_ = writable_ = dirty_ = encrypted_ = false;
    pos_ = 0;
}

}  // namespace rt
