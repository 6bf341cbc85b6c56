#include "signature_reader.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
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

// A point as the file states it, before strokes are formed.
struct RawPoint {
    int32_t x;
    int32_t y;
    int64_t time;
    bool down;
    int line;
};

struct Line {
    int number;
    std::vector<std::string_view> fields;
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        Line line{number, {}};
        size_t i = 0;
        while (i < raw.size()) {
            while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r'))
                ++i;
            size_t start = i;
            while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r')
                ++i;
            if (i > start) line.fields.push_back(raw.substr(start, i - start));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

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
    Parser(std::string_view text, const std::string& source) : lines_(splitLines(text)) {
        result_.signature.source = source;
        result_.error.file = source;
    }

    ReadResult run() {
        size_t first = 0;
        while (first < lines_.size() && isSkippable(lines_[first]))
            ++first;
        if (first == lines_.size()) return fail(0, "no signature data (the file is empty)");
        const Line& head = lines_[first];
        bool ok = false;
        if (head.fields.size() == 1) {
            result_.signature.format = SignatureFormat::Svc2004;
            ok = readSvc(first);
        } else if (head.fields.size() == 4) {
            result_.signature.format = SignatureFormat::PenSampleLines;
            ok = readPenLines(first);
        } else {
            return fail(head.number,
                        "expected a point count (SVC2004) or \"state x y time\", found " +
                            std::to_string(head.fields.size()) + " fields");
        }
        if (!ok) return result_;
        if (!formStrokes()) return result_;
        result_.ok = true;
        return std::move(result_);
    }

  private:
    static bool isBlank(const Line& l) { return l.fields.empty(); }
    bool isSkippable(const Line& l) const {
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

    bool readSvc(size_t head) {
        const Line& countLine = lines_[head];
        auto count = parseInt<int64_t>(countLine.fields[0]);
        if (!count || *count < 0)
            return failed(countLine.number,
                          "bad point count \"" + std::string(countLine.fields[0]) + "\"");
        size_t i = head + 1;
        for (int64_t k = 0; k < *count; ++k, ++i) {
            if (i == lines_.size())
                return failed(lines_.empty() ? 0 : lines_.back().number,
                              "the file ends after " + std::to_string(k) + " of the " +
                                  std::to_string(*count) + " points announced on line " +
                                  std::to_string(countLine.number));
            const Line& l = lines_[i];
            if (l.fields.size() < 4)
                return failed(l.number, "expected \"X Y TimeStamp ButtonStatus\", found " +
                                            std::to_string(l.fields.size()) + " fields");
            RawPoint p{};
            if (!readCoordinates(l, l.fields[0], l.fields[1], l.fields[2], p)) return false;
            auto button = parseInt<int64_t>(l.fields[3]);
            if (!button || *button < 0)
                return failed(l.number, "bad ButtonStatus \"" + std::string(l.fields[3]) + "\"");
            p.down = *button != 0;
            raw_.push_back(p);
        }
        for (; i < lines_.size(); ++i) {
            if (!isBlank(lines_[i]))
                return failed(lines_[i].number, "more points than the " + std::to_string(*count) +
                                                    " announced on line " +
                                                    std::to_string(countLine.number));
        }
        return true;
    }

    bool readPenLines(size_t head) {
        for (size_t i = head; i < lines_.size(); ++i) {
            const Line& l = lines_[i];
            if (isSkippable(l)) continue;
            if (l.fields.size() != 4)
                return failed(l.number, "expected \"state x y time\", found " +
                                            std::to_string(l.fields.size()) + " fields");
            auto state = parseInt<int32_t>(l.fields[0]);
            if (!state || *state < 0 || *state > 255)
                return failed(l.number,
                              "bad pen state \"" + std::string(l.fields[0]) + "\" (0 to 255)");
            RawPoint p{};
            if (!readCoordinates(l, l.fields[1], l.fields[2], l.fields[3], p)) return false;
            p.down = (*state & 3) == 1;
            raw_.push_back(p);
        }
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

    std::vector<Line> lines_;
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
    // A signature is a few thousand lines; refuse anything that could exhaust memory.
    constexpr std::uintmax_t kSizeLimit = 64u << 20;
    if (auto size = std::filesystem::file_size(path, ec); !ec && size > kSizeLimit) {
        ReadResult r;
        r.error = {path, 0, "too large for a signature file (" + std::to_string(size) + " bytes)"};
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReadResult r;
        r.error = {path, 0, "cannot open the file for reading"};
        return r;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        ReadResult r;
        r.error = {path, 0, "read error"};
        return r;
    }
    return ParseSignatureText(content.str(), path);
}

}  // namespace scriv::siginput
