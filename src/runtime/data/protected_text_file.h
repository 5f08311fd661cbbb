#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// A text file kept encrypted under a password and edited in memory like a byte stream: read lines,
// move the position, delete bytes, insert lines. Positions are byte offsets into the UTF-8 text.
//
// With an empty password the file is plain UTF-8. Otherwise it holds "LZPT1\n", a 16-byte salt, a
// 24-byte nonce and the secretbox of the text, under the BLAKE2b-256 of the password keyed by the salt.
// A file without that header is read as plain text and comes out encrypted at its first write.
// close() writes back atomically, with a fresh nonce, and only when something changed.
class ProtectedTextFile {
public:
    ProtectedTextFile() = default;
    ~ProtectedTextFile();  // closes, writing back pending changes
    ProtectedTextFile(const ProtectedTextFile&) = delete;
    ProtectedTextFile& operator=(const ProtectedTextFile&) = delete;

    // False for a missing file, a wrong password or a damaged file.
    bool openRead(const std::string& path, const std::string& password);
    // Like openRead, but creates an empty file when it is missing (false when its folder is missing).
    bool openReadWrite(const std::string& path, const std::string& password);
    bool isOpen() const { return open_; }

    bool eof() const;
    std::string readLine();  // the line without CR LF (a bare LF also ends a line); "" at the end

    size_t position() const { return pos_; }
    size_t size() const { return text_.size(); }
    bool setPosition(size_t byte);  // false past the end
    void moveToEnd();

    bool deleteBytes(size_t count);           // from the position; false when read-only or past the end
    bool insertLine(std::string_view text);   // writes text + CR LF and moves past it

    bool close();  // false when writing back failed; the file then keeps its old content

private:
    bool openFile(const std::string& path, const std::string& password, bool writable);
    void forget();

    bool open_ = false;
    bool writable_ = false;
    bool dirty_ = false;
    std::string path_;
    std::string text_;
    size_t pos_ = 0;
    bool encrypted_ = false;
    std::string salt_;
    std::string key_;  // derived key, wiped on close; the password itself is never kept
};

}  // namespace rt
