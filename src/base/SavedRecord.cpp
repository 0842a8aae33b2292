// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/SavedRecord.h"

#include "base/ExactDecimal.h"
#include "base/FileFailure.h"
#include "base/FileReplacement.h"
#include "base/NumberScanner.h"
#include "base/RuntimeFailure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace vorb {
namespace {

namespace fs = std::filesystem;

// Turns the five saved floats into one line of text and back. Reading opens the file, refuses
// anything but a regular one, and passes its bytes through ByteStream and readField into a new
// NumberScanner for each value. Writing builds the whole text first, so a value that is not finite
// stops it before replaceFile is called. Failures go through failOn, which names the file.
constexpr int endOfStream = -1;
// Far more than five numbers take; a longer record (a huge file, an endless
// device) is refused without reading further.
constexpr std::size_t kLongestRecord = std::size_t{1} << 24;
constexpr unsigned char ctrlZ = 26;

// The file's bytes through a small buffer; a Ctrl-Z ends the stream just as
// the end of the file does, and nothing behind it is read.
class ByteStream {
public:
    ByteStream(FileOperations& files, FileOperations::Handle handle, const fs::path& file)
        : files_(files), handle_(handle), file_(file) {}

    // Leaves the byte in place. Bytes come back as 0 to 255, so endOfStream cannot be mistaken for
    // one. Once ended_ is set it stays set, and the buffer is not looked at again.
    int peek() {
        if (pos_ == len_ && !ended_) refill();
        if (!ended_ && buffer_[pos_] == ctrlZ) ended_ = true;
        return ended_ ? endOfStream : buffer_[pos_];
    }
    int get() {
        const int c = peek();
        if (c != endOfStream) ++pos_;
        return c;
    }
    bool skip(unsigned char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }

private:
    void refill() {
        // Tested before the read: with full buffers of 4096 bytes the limit is reached after 4096
        // refills, and the next one throws without touching the file.
        if (total_ >= kLongestRecord)
            failOn(file_, "holds more than " + std::to_string(kLongestRecord >> 20) +
                              " MiB before its fifth value");
        std::size_t n = 0;
        if (const int error = files_.read(handle_, buffer_, n); error != 0)
            failOn(file_, systemReason("cannot read", error));
        pos_ = 0;
        // Keeps pos_ inside the buffer even if a read reports more bytes than it was given room
        // for.
        len_ = std::min(n, buffer_.size());
        total_ += len_;
        ended_ = len_ == 0;
    }

    FileOperations& files_;
    FileOperations::Handle handle_;
    // Kept by reference for the error messages, so the path must outlive the stream.
    const fs::path& file_;
    std::array<unsigned char, 4096> buffer_{};
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    std::size_t total_ = 0;
    bool ended_ = false;
};

// After a blank that ended a field: more blanks, then one comma or one line
// end belong to the same separator.
void skipSeparatorAfterBlank(ByteStream& in) {
    while (in.skip(' ')) {
    }
    // Only one comma is taken: in "1 ,,2" the second comma is left for the next readField, which
    // returns an empty field. A lone LF is no separator here.
    if (!in.skip(',') && in.skip('\r')) in.skip('\n');
}

// Reads one field into the scanner; false when the stream ends before it.
bool readField(ByteStream& in, NumberScanner& number) {
    while (in.skip(' ')) {
    }
    // Tested only before the field's first byte, so a last value without a line end still counts,
    // while "1,2,3,4," has no fifth field.
    if (in.peek() == endOfStream) return false;
    for (;;) {
        const int c = in.get();
        if (c == endOfStream || c == ',') return true;
        if (c == '\r') {
            in.skip('\n');
            return true;
        }
        if (c == ' ') {
            skipSeparatorAfterBlank(in);
            return true;
        }
        // NUL bytes are dropped without ending the field, so the characters on either side reach
        // the scanner as neighbours.
        if (c != '\0') number.feed(static_cast<unsigned char>(c));
    }
}

// Anything but a plain file is closed again and refused.
FileOperations::Handle openForReading(const fs::path& file, FileOperations& files) {
    FileOperations::Handle handle{};
    FileOperations::Kind kind{};
    if (const int error = files.openForReading(file, handle, kind); error != 0)
        failOn(file, systemReason("cannot open", error));
    if (kind != FileOperations::Kind::regular) {
        // Nothing owns the handle yet, so it has to be closed before failOn throws.
        files.close(handle);
        failOn(file, kind == FileOperations::Kind::directory ? "is a directory"
                                                             : "is not a regular file");
    }
    return handle;
}

// Seven significant digits without their trailing zeros, as digits times
// 10^exponent.
ExactDecimal sevenDigits(float magnitude) {
    const SignificantDigits rounded = roundToSignificant(exactDecimal(magnitude), 7);
    // The seven digits are now read as a whole number, hence the 6: for 1.5 they are "1500000"
    // with exponent 0, which becomes 1500000 times 10^-6 and, stripped, "15" with exponent -1.
    ExactDecimal d{rounded.digits, rounded.exponent - 6};
    // Needs at least one digit other than zero, or the string would run empty; numberText deals
    // with 0 before it calls this.
    while (d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    return d;
}

// The value is digits times 10^e, so n + e digits stand before the point. "15" with e = -1 gives
// "1.5", and "5" with e = -2 gives ".05", without a leading zero. "1" with e = 7 would need eight
// digits and becomes "1E+07". Many digits can force the exponent form on a small number too:
// "1234567" with e = -8 gives "1.234567E-02".
std::string layOut(const ExactDecimal& d) {
    const auto& digits = d.digits;
    const int n = static_cast<int>(digits.size());
    const int e = d.exponent;
    const int integerDigits = n + e;
    if (std::abs(e) <= 7 && integerDigits <= 7) {
        if (integerDigits <= 0) {
            std::string text(1, '.');
            text.append(static_cast<std::size_t>(-e - n), '0');
            return text.append(digits);
        }
        if (e >= 0) return digits + std::string(static_cast<std::size_t>(e), '0');
        const auto split = static_cast<std::size_t>(integerDigits);
        return digits.substr(0, split) + "." + digits.substr(split);
    }
    std::string text(1, digits[0]);
    if (n > 1) text.append(1, '.').append(digits, 1);
    // The point moves to just behind the first digit, which raises the exponent by n - 1.
    const int power = e + n - 1;
    const std::string powerDigits = std::to_string(std::abs(power));
    text += power < 0 ? "E-" : "E+";
    if (powerDigits.size() < 2) text += '0';
    return text + powerDigits;
}

std::string recordText(const fs::path& file, const SavedValues& values) {
    std::string record;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Checked here so that the message can name the file and the value's place; numberText
        // alone would throw a bare overflow.
        if (!std::isfinite(values[i]))
            failOn(file, "value " + std::to_string(i + 1) + " is not a finite number");
        if (i > 0) record += ',';
        record += numberText(values[i]);
    }
    return record + "\r\n";
}

} // namespace

SavedValues readSavedRecord(const fs::path& file, FileOperations& files) {
    OpenFile opened(files, openForReading(file, files));
    ByteStream in(files, opened.handle(), file);
    SavedValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A new scanner for each field, so nothing carries over from the one before.
        NumberScanner number;
        const std::string which = "value " + std::to_string(i + 1);
        if (!readField(in, number)) failOn(file, "ends before " + which + " of 5");
        const std::optional<float> value = number.value();
        if (!value) failOn(file, which + " lies beyond the float range");
        values[i] = *value;
    }
    return values;
}

void writeSavedRecord(const fs::path& file, const SavedValues& values, FileOperations& files) {
    replaceFile(file, recordText(file, values), files);
}

std::string numberText(float value) {
    if (!std::isfinite(value)) throw RuntimeFailure(kOverflow);
    // Also catches negative zero, which is therefore written without a sign.
    if (value == 0.0f) return "0";
    std::string text = value < 0.0f ? "-" : "";
    return text.append(layOut(sevenDigits(value)));
}

} // namespace vorb
