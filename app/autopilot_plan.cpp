// Reading autopilot plans. Every step's shape is checked here (verbs, counts, numbers,
// condition forms), so a mistyped plan stops with its file and line before any frame runs.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/autopilot.h"
#include "app/scenario_script.h"
#include "platform/core/data_path.h"

namespace app {

namespace {

// Turns the text of an autopilot plan into a flat list of steps. readPlanFile loads a file and
// hands its text to parsePlan, which splits it line by line, handles 'repeat' and 'end' itself and
// passes other lines to checkStep. That picks a check by verb, and moves, holds, sticks, awaits
// and expects share checkCondition for their conditions. The checkers only accept or refuse words
// and put the reason in a shared error string; parsePlan adds the file and line to it. Repeat
// blocks are unrolled during parsing, so the resulting list has no loops.
bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    float v = 0;
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

bool isOp(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

bool isAxis(const std::string& s) {
    return s == "x" || s == "y" || s == "z";
}

// Checks a condition in args[from..]; returns the number of words it takes, or 0 with
// `error` set.
size_t checkCondition(const std::vector<std::string>& a, size_t from, std::string& error) {
    if (from >= a.size()) return error = "a condition is missing", 0;
    const std::string& kind = a[from];
    const size_t left = a.size() - from;
    if (kind == "active" || kind == "inactive" || kind == "reachable" || kind == "scene") {
        if (left != 2) return error = "'" + kind + "' takes one path or name", 0;
        return 2;
    }
    if (kind == "angle" || kind == "scale") {
        // The five words include the kind. In "await angle Arm x >= 30", from is 1 and left is 5,
        // so the axis is a[3], the comparison a[4] and the value a[5].
        if (left != 5) return error = "'" + kind + "' takes PATH AXIS OP VALUE", 0;
        if (!isAxis(a[from + 2])) return error = "axis '" + a[from + 2] + "' is not x, y or z", 0;
        if (!isOp(a[from + 3])) return error = "'" + a[from + 3] + "' is not a comparison", 0;
        if (!isNumber(a[from + 4])) return error = "'" + a[from + 4] + "' is not a number", 0;
        return 5;
    }
    if (kind == "fill") {
        if (left != 4) return error = "'fill' takes PATH OP VALUE", 0;
        if (!isOp(a[from + 2])) return error = "'" + a[from + 2] + "' is not a comparison", 0;
        if (!isNumber(a[from + 3])) return error = "'" + a[from + 3] + "' is not a number", 0;
        return 4;
    }
    return error = "unknown condition '" + kind + "'", 0;
}

// A walk or drive: "walk to TARGET [within M] [until COND]".
bool checkMove(const std::vector<std::string>& a, std::string& error) {
    if (a.size() < 3 || a[1] != "to") return error = "'" + a[0] + "' takes 'to TARGET'", false;
    size_t i = 2;
    if (a[i] == "nearest") {
        if (a.size() < 4) return error = "'nearest' needs a tag", false;
        i += 2;
    } else {
        i += 1;
    }
    if (i < a.size() && a[i] == "by") {
        if (i + 1 >= a.size())
            return error = "'by' needs the path of the part that must arrive", false;
        i += 2;
    }
    if (i < a.size() && a[i] == "within") {
        // isNumber must come before std::stof, which throws on text that does not start with a
        // number.
        if (i + 1 >= a.size() || !isNumber(a[i + 1]) || std::stof(a[i + 1]) <= 0)
            return error = "'within' needs a distance in metres above 0", false;
        i += 2;
    }
    if (i < a.size()) {
        if (a[i] != "until") return error = "unexpected '" + a[i] + "'", false;
        return checkCondition(a, i + 1, error) != 0;
    }
    return true;
}

// Needs at least one word, since a[0] is read at once; parsePlan skips lines without words before
// calling.
bool checkStep(const std::vector<std::string>& a, std::string& error) {
    const std::string& verb = a[0];
    // The count n includes the verb. Callers test it before they read an argument, so the &&
    // chains below must keep this order.
    auto count = [&](size_t n, const char* shape) {
        if (a.size() != n) return error = "'" + verb + "' takes " + shape, false;
        return true;
    };
    auto seconds = [&](const std::string& s) {
        if (!isNumber(s) || std::stof(s) < 0)
            return error = "'" + s + "' is not a number of seconds", false;
        return true;
    };
    if (verb == "launch") return count(1, "nothing");
    if (verb == "level") {
        if (!count(2, "a level index")) return false;
        int n = -1;
        auto r = std::from_chars(a[1].data(), a[1].data() + a[1].size(), n);
        // Comparing r.ptr with the end refuses a partly read number such as "2x"; an overflowing
        // one is caught by r.ec.
        if (r.ec != std::errc() || r.ptr != a[1].data() + a[1].size() || n < 0 || n > 24)
            return error = "level index '" + a[1] + "' is not 0..24", false;
        return true;
    }
    if (verb == "wait" || verb == "timeout") return count(2, "seconds") && seconds(a[1]);
    if (verb == "click") return count(2, "a button path");
    if (verb == "hold") {
        // Four words are the least either form can have, which makes a[2] and a[3] readable below.
        if (a.size() < 4) return error = "'hold' takes PATH for SECONDS or PATH until COND", false;
        if (a[2] == "for") return count(4, "PATH for SECONDS") && seconds(a[3]);
        if (a[2] == "until") return checkCondition(a, 3, error) != 0;
        return error = "'hold' takes PATH for SECONDS or PATH until COND", false;
    }
    if (verb == "stick") {
        if (a.size() < 6 || a[4] != "until")
            return error = "'stick' takes PATH H V until COND", false;
        for (int k : {2, 3})
            if (!isNumber(a[k]) || std::stof(a[k]) < -1 || std::stof(a[k]) > 1)
                return error = "stick axis '" + a[k] + "' is not -1..1", false;
        return checkCondition(a, 5, error) != 0;
    }
    if (verb == "walk" || verb == "drive") return checkMove(a, error);
    if (verb == "await" || verb == "expect") return checkCondition(a, 1, error) != 0;
    return error = "unknown step '" + verb + "'", false;
}

}  // namespace

PlanParse parsePlan(const std::string& text, const std::string& file) {
    PlanParse out;
    out.plan.file = file;
    // Open repeat blocks: where each began in `steps`, its count and its line.
    struct Open {
        size_t begin;
        int times;
        int line;
    };
    std::vector<Open> open;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Clears the steps, so a failed parse never hands back part of a plan. The line is a parameter
    // because an unclosed repeat is reported where it began.
    auto fail = [&](int at, const std::string& what) {
        out.error = file + ":" + std::to_string(at) + ": " + what;
        out.plan.steps.clear();
        return out;
    };
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string error;
        if (!splitScenarioLine(line, words, quoted, error)) return fail(number, error);
        if (words.empty()) continue;
        if (words[0] == "repeat") {
            int n = 0;
            if (words.size() != 2) return fail(number, "'repeat' takes a count");
            auto r = std::from_chars(words[1].data(), words[1].data() + words[1].size(), n);
            if (r.ec != std::errc() || r.ptr != words[1].data() + words[1].size() || n < 1 ||
                n > 1000)
                return fail(number, "repeat count '" + words[1] + "' is not 1..1000");
            // The start is kept as an index, as growing the vector would invalidate an iterator.
            open.push_back({out.plan.steps.size(), n, number});
            continue;
        }
        if (words[0] == "end") {
            if (words.size() != 1) return fail(number, "'end' takes nothing");
            if (open.empty()) return fail(number, "'end' without 'repeat'");
            const Open block = open.back();
            open.pop_back();
            // The body is copied first because a vector cannot insert a range of its own elements.
            // The steps are already there once, so only times - 1 copies follow: two steps under
            // "repeat 3" become six. An inner block closes first, so an outer one copies it
            // already unrolled. Copies keep their source line number.
            const std::vector<PlanStep> body(out.plan.steps.begin() + block.begin,
                                             out.plan.steps.end());
            for (int k = 1; k < block.times; ++k)
                out.plan.steps.insert(out.plan.steps.end(), body.begin(), body.end());
            continue;
        }
        if (!checkStep(words, error)) return fail(number, error);
        // Keep the line as written, less surrounding blanks, for the step log.
        const size_t b = line.find_first_not_of(" \t");
        // std::getline leaves the \r of a CRLF line ending in place, so it is trimmed here.
        const size_t e = line.find_last_not_of(" \t\r");
        out.plan.steps.push_back({number, line.substr(b, e - b + 1), std::move(words)});
    }
    // With several blocks open, the innermost is the one reported.
    if (!open.empty()) return fail(open.back().line, "'repeat' without 'end'");
    if (out.plan.steps.empty()) return fail(number, "the plan has no steps");
    return out;
}

// A file that cannot be opened gives a result with the error set and no steps, the same form as a
// failed parse.
PlanParse readPlanFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        PlanParse out;
        out.plan.file = path;
        out.error = path + ": cannot read the plan file";
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parsePlan(text.str(), path);
}

// The level is padded to two digits, so level 3 gives level_03.plan.
std::string planPathForLevel(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "assets/autopilot/level_%02d.plan", level);
    return rc::dataPath(name);
}

}  // namespace app
