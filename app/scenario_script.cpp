/*
 * Turns scenario text into commands, stopping at the first line that cannot be split.
 * readScenarioFile checks and loads the file, then hands its text to parseScenario, which passes
 * each line to splitScenarioLine and puts the file and line number before its message. After an
 * error the script still holds the commands read before the bad line, so look at the error first.
 */
#include "app/scenario_script.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace app {

bool splitScenarioLine(const std::string& line, std::vector<std::string>& words,
                       std::vector<bool>& quoted, std::string& error) {
    words.clear();
    quoted.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        // Seen only where a word would start, so a#b stays one word.
        if (line[i] == '#') break;  // a comment runs to the end of the line
        std::string word;
        bool wasQuoted = false;
        // Quoted and bare parts that touch join into one word: a"b c"d gives ab cd, marked quoted
        // as a whole. A bare "" still adds an empty word.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                wasQuoted = true;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    // The backslash is dropped and the next character kept, whatever it is, so \n
                    // gives the letter n. A backslash ending the line is kept, and the quote then
                    // counts as unclosed.
                    if (line[i] == '\\' && i + 1 < line.size()) {
                        word += line[i + 1];
                        i += 2;
                    } else if (line[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        word += line[i++];
                    }
                }
                if (!closed) {
                    error = "a quote is not closed";
                    return false;
                }
            } else {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
        quoted.push_back(wasQuoted);
    }
    return true;
}

ScenarioParse parseScenario(const std::string& text, const std::string& file) {
    ScenarioParse r;
    r.script.file = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so messages match the file.
        ++number;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string error;
        if (!splitScenarioLine(line, words, quoted, error)) {
            r.error = file + ":" + std::to_string(number) + ": " + error;
            return r;
        }
        if (words.empty()) continue;
        ScenarioCommand c;
        c.line = number;
        c.verb = words[0];
        // The empty check above makes begin() + 1 valid; both lists drop the verb, so args[i] and
        // quoted[i] stay paired.
        c.args.assign(words.begin() + 1, words.end());
        c.quoted.assign(quoted.begin() + 1, quoted.end());
        c.text = line;
        r.script.commands.push_back(std::move(c));
    }
    return r;
}

ScenarioParse readScenarioFile(const std::string& path) {
    ScenarioParse r;
    // Only a regular file of a sensible size: a folder reads as no commands at all (and
    // would pass), a device such as /dev/zero never ends.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        r.error = path + ": cannot open the scenario file (" + std::strerror(errno) + ")";
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = path + (S_ISDIR(st.st_mode) ? ": is a folder, not a scenario file"
                                              : ": is not a regular file, not a scenario file");
        return r;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxScenarioBytes) {
        r.error = path + ": the scenario file is larger than " +
                  std::to_string(kMaxScenarioBytes >> 20) + " MB";
        return r;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        r.error = path + ": cannot open the scenario file";
        return r;
    }
    // One byte over the limit, so a file that grew after stat is still caught: 1048576 bytes pass,
    // 1048577 fail. A shorter file ends the read early, and gcount gives its real length.
    std::string text(kMaxScenarioBytes + 1, '\0');
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(f.gcount()));
    if (text.size() > kMaxScenarioBytes) {
        r.error = path + ": the scenario file is larger than " +
                  std::to_string(kMaxScenarioBytes >> 20) + " MB";
        return r;
    }
    return parseScenario(text, path);
}

}  // namespace app
