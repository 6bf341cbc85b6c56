#include "signature_file/signature_reader.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

namespace scriv::siginput {

size_t Signature::pointCount() const {
    size_t n = 0;
    for (const Stroke& s : strokes)
        n += s.points.size();
    return n;
}

std::string ReadError::describe() const {
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

namespace {

// No signature has more points than this: over ten minutes of writing at 100 points a
// second, and forty times what the engine keeps of one capture. A file announcing or holding
// more is refused as soon as that shows, before its points fill memory.
constexpr size_t kPointLimit = 65536;
// What ReadSignatureFile takes in; a signature is a few thousand lines.
constexpr size_t kSizeLimit = 64u << 20;

// A point as the file states it, before strokes are formed.
struct RawPoint {
    int32_t x;
    int32_t y;
    int64_t time;
    bool down;
    int line;
};

// One line: its number, how many fields it has, and the first few of them (no format
// uses more).
struct Line {
    int number = 0;
    size_t fieldCount = 0;
    std::array<std::string_view, 4> fields;
};

// The lines of a text one at a time; nothing but the current line is held.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool next(Line& line) {
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        const std::string_view raw = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        line = Line{++number_, 0, {}};
        size_t i = 0;
        while (i < raw.size()) {
            while (i < raw.size() && isSeparator(raw[i]))
                ++i;
            const size_t start = i;
            while (i < raw.size() && !isSeparator(raw[i]))
                ++i;
            if (i == start) continue;
            if (line.fieldCount < line.fields.size())
                line.fields[line.fieldCount] = raw.substr(start, i - start);
            ++line.fieldCount;
        }
        return true;
    }
    // The number of the last line read (0 before the first).
    int lastNumber() const { return number_; }

  private:
    static bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

    std::string_view text_;
    size_t pos_ = 0;
    int number_ = 0;
};

template <typename Int>
std::optional<Int> parseInt(std::string_view s) {
    Int v{};
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

class Parser {
  public:
    Parser(std::string_view text, const std::string& source) : lines_(text) {
        result_.signature.source = source;
        result_.error.file = source;
    }

    ReadResult run() {
        Line head;
        bool found = false;
        while (!found && lines_.next(head))
            found = !isSkippable(head);
        if (!found) return fail(0, "no signature data (the file is empty)");
        bool ok = false;
        if (head.fieldCount == 1) {
            result_.signature.format = SignatureFormat::Svc2004;
            ok = readSvc(head);
        } else if (head.fieldCount == 4) {
            result_.signature.format = SignatureFormat::PenSampleLines;
            ok = readPenLines(head);
        } else {
            return fail(head.number,
                        "expected a point count (SVC2004) or \"state x y time\", found " +
                            std::to_string(head.fieldCount) + " fields");
        }
        if (!ok) return result_;
        if (!formStrokes()) return result_;
        result_.ok = true;
        return std::move(result_);
    }

  private:
    static bool isBlank(const Line& l) { return l.fieldCount == 0; }
    static bool isSkippable(const Line& l) {
        return isBlank(l) || (l.fields.front().front() == '#');
    }

    ReadResult fail(int line, std::string message) {
        result_.ok = false;
        result_.error.line = line;
        result_.error.message = std::move(message);
        return result_;
    }
    bool failed(int line, std::string message) {
        fail(line, std::move(message));
        return false;
    }

    // x, y and time from three fields; a message names the bad one.
    bool readCoordinates(const Line& l, std::string_view xs, std::string_view ys,
                         std::string_view ts, RawPoint& p) {
        auto x = parseInt<int32_t>(xs);
        if (!x) return failed(l.number, "bad X value \"" + std::string(xs) + "\"");
        auto y = parseInt<int32_t>(ys);
        if (!y) return failed(l.number, "bad Y value \"" + std::string(ys) + "\"");
        auto t = parseInt<int64_t>(ts);
        // Bounded so that differences of two times cannot overflow.
        constexpr int64_t kTimeLimit = int64_t{1} << 52;
        if (!t || *t > kTimeLimit || *t < -kTimeLimit)
            return failed(l.number, "bad time stamp \"" + std::string(ts) + "\"");
        p.x = *x;
        p.y = *y;
        p.time = *t;
        p.line = l.number;
        return true;
    }

    bool readSvc(const Line& countLine) {
        auto count = parseInt<int64_t>(countLine.fields[0]);
        if (!count || *count < 0)
            return failed(countLine.number,
                          "bad point count \"" + std::string(countLine.fields[0]) + "\"");
        if (static_cast<uint64_t>(*count) > kPointLimit)
            return failed(countLine.number, "announces " + std::to_string(*count) +
                                                " points; no signature has more than " +
                                                std::to_string(kPointLimit));
        Line l;
        for (int64_t k = 0; k < *count; ++k) {
            if (!lines_.next(l))
                return failed(lines_.lastNumber(), "the file ends after " + std::to_string(k) +
                                                       " of the " + std::to_string(*count) +
                                                       " points announced on line " +
                                                       std::to_string(countLine.number));
            if (l.fieldCount < 4)
                return failed(l.number, "expected \"X Y TimeStamp ButtonStatus\", found " +
                                            std::to_string(l.fieldCount) + " fields");
            RawPoint p{};
            if (!readCoordinates(l, l.fields[0], l.fields[1], l.fields[2], p)) return false;
            auto button = parseInt<int64_t>(l.fields[3]);
            if (!button || *button < 0)
                return failed(l.number, "bad ButtonStatus \"" + std::string(l.fields[3]) + "\"");
            p.down = *button != 0;
            raw_.push_back(p);
        }
        while (lines_.next(l)) {
            if (!isBlank(l))
                return failed(l.number, "more points than the " + std::to_string(*count) +
                                            " announced on line " +
                                            std::to_string(countLine.number));
        }
        return true;
    }

    bool readPenLines(const Line& head) {
        Line l = head;
        do {
            if (isSkippable(l)) continue;
            if (l.fieldCount != 4)
                return failed(l.number, "expected \"state x y time\", found " +
                                            std::to_string(l.fieldCount) + " fields");
            if (raw_.size() == kPointLimit)
                return failed(l.number, "more than " + std::to_string(kPointLimit) +
                                            " points; no signature has that many");
            auto state = parseInt<int32_t>(l.fields[0]);
            if (!state || *state < 0 || *state > 255)
                return failed(l.number,
                              "bad pen state \"" + std::string(l.fields[0]) + "\" (0 to 255)");
            RawPoint p{};
            if (!readCoordinates(l, l.fields[1], l.fields[2], l.fields[3], p)) return false;
            p.down = (*state & 3) == 1;
            raw_.push_back(p);
        } while (lines_.next(l));
        return true;
    }

    // Pen-down runs become strokes. In SVC2004 the pen-up points are hover samples
    // taken just before the next touch, so the lift is placed at the stroke's last
    // point; a pen-sample file records the lift itself, so its first up line counts.
    bool formStrokes() {
        const bool liftAtUpPoint = result_.signature.format == SignatureFormat::PenSampleLines;
        std::optional<int64_t> origin;
        Stroke* open = nullptr;
        auto& strokes = result_.signature.strokes;
        for (const RawPoint& p : raw_) {
            if (!origin) {
                if (!p.down) continue;  // before the first touch nothing is recorded
                origin = p.time;
            }
            const int64_t t = p.time - *origin;
            if (p.down) {
                if (!open) {
                    strokes.emplace_back();
                    open = &strokes.back();
                }
                open->points.push_back({p.x, p.y, t});
                open->liftTime = t;
            } else if (open) {
                if (liftAtUpPoint) open->liftTime = t;
                open = nullptr;
            }
        }
        if (strokes.empty()) return failed(0, "no pen-down point in the file");
        return true;
    }

    LineReader lines_;
    std::vector<RawPoint> raw_;
    ReadResult result_;
};

}  // namespace

ReadResult ParseSignatureText(std::string_view text, const std::string& source) {
    return Parser(text, source).run();
}

ReadResult ReadSignatureFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        ReadResult r;
        r.error = {path, 0, "is a directory, not a signature file"};
        return r;
    }
    const auto tooLarge = [&path](std::uintmax_t size) {
        ReadResult r;
        r.error = {path, 0, "too large for a signature file (" + std::to_string(size) + " bytes)"};
        return r;
    };
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kSizeLimit) return tooLarge(size);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReadResult r;
        r.error = {path, 0, "cannot open the file for reading"};
        return r;
    }
    // Read once into one buffer of the file's size; a file that grows meanwhile still stops
    // at the limit.
    std::string content;
    if (!ec) content.reserve(static_cast<size_t>(size));
    std::array<char, 64 * 1024> chunk;
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        const auto got = static_cast<size_t>(in.gcount());
        if (content.size() + got > kSizeLimit) return tooLarge(content.size() + got);
        content.append(chunk.data(), got);
    }
    if (in.bad()) {
        ReadResult r;
        r.error = {path, 0, "read error"};
        return r;
    }
    return ParseSignatureText(content, path);
}

}  // namespace scriv::siginput
