/*
 * Turns script text into commands and plays them against a ScriptTarget, one call per frame.
 * parseInputScript checks words, numbers and ranges up front, so ScriptRunner carries the commands
 * out without checking them again. The runner keeps its place in an index, a start time that is
 * negative while no command is in progress, and a phase for commands that span frames. A finished
 * command lets the next begin in the same call; an unfinished one gives the frame back to the
 * game.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace janggi::desktop {
namespace {

// These limits are also written out in the error text for tap, so a change here has to be made
// there too.
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
// Longest wait a script may ask for, in game seconds.
constexpr double kMaxSeconds = 3600.0;

// The whole word must be a number: "1.5s" fails because parsing stops before the end. "nan" and
// "inf" are read by from_chars and then refused by isfinite. On failure *out keeps its old value.
bool parseNumber(const std::string& word, double* out) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

// %g drops trailing zeros, so a limit of 2 reads "2" in a message and 12.5 reads "12.5".
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The name becomes part of a path. No slash passes the character test, and the leading dot test
// refuses "..".
bool validShotName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// The member a dotted FIELD names, or null.
const Json::Value* member(const Json::Value& line, const std::string& field) {
    // Goes down one object per name. For "me.host" the first round takes "me" (dot at 2) and the
    // second starts at 3 and takes "host". A missing member, or a value on the way that is no
    // object, ends the walk with null.
    const Json::Value* at = &line;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = field.find('.', from);
        const std::string name = field.substr(from, dot == std::string::npos ? dot : dot - from);
        if (!at->isObject() || !at->isMember(name)) return nullptr;
        at = &(*at)[name];
        if (dot == std::string::npos) return at;
        from = dot + 1;
    }
}

// The type of the traced value decides how the text is read. The number 0 equals both "0" and
// "0.0", while a true value equals "true" but not "1". Objects and arrays match no text.
bool valueEquals(const Json::Value& value, const std::string& text) {
    if (value.isString()) return value.asString() == text;
    if (value.isBool()) return text == (value.asBool() ? "true" : "false");
    if (value.isNull()) return text == "null";
    if (value.isNumeric()) {
        double number = 0;
        return parseNumber(text, &number) && value.asDouble() == number;
    }
    return false;
}

bool validTraceName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '.' || name.back() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

}  // namespace

bool traceLineMatches(const Json::Value& line, const std::string& kind,
                      const std::vector<std::pair<std::string, std::string>>& fields) {
    // The object test has to come first, because JsonCpp allows a lookup by name only on an object
    // or null. With no fields given, the kind alone decides.
    if (!line.isObject() || line.get("kind", "").asString() != kind) return false;
    for (const auto& [field, value] : fields) {
        const Json::Value* at = member(line, field);
        if (at == nullptr || !valueEquals(*at, value)) return false;
    }
    return true;
}

// A new scene has to be added here, in the error text for until and in registerGameScenes, or
// scripts cannot wait for it.
bool isKnownSceneName(std::string_view name) {
    for (const char* known : {"Logo", "AgreeScene", "MenuScene", "PlayScene", "GiboScene"}) {
        if (name == known) return true;
    }
    return false;
}

// Stops at the first bad line. The script then still holds the commands read before it, so use the
// result only when this returns true. *error is written only on failure.
bool parseInputScript(std::string_view text, const std::string& file, InputScript* script,
                      std::string* error) {
    script->file = file;
    script->commands.clear();
    std::istringstream in{std::string(text)};
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line an editor
        // shows.
        ++line;
        // The cut is made at the first '#' wherever it stands, so a FIELD=VALUE pair cannot
        // contain one.
        const auto hash = raw.find('#');
        if (hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        // Splitting at white space also drops the carriage return of a Windows line ending. A
        // value with a space in it cannot be written in a script.
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        // Returns false so that a caller can set the message and leave the parser in one
        // statement.
        auto fail = [&](const std::string& message) {
            *error = file + ":" + std::to_string(line) + ": " + message;
            return false;
        };
        ScriptCommand c;
        c.line = line;
        const std::string& verb = w[0];
        // Wants exactly count words after the verb, so extra words are an error too. The array n
        // has room for five, which drag needs.
        auto numbers = [&](std::size_t count, double* out) {
            if (w.size() != count + 1) return false;
            for (std::size_t i = 0; i < count; ++i) {
                if (!parseNumber(w[i + 1], &out[i])) return false;
            }
            return true;
        };
        // The edges belong to the area: x = 720 passes and 721 does not.
        auto inDesign = [](double x, double y) {
            return x >= 0 && x <= double{kDesignWidth} && y >= 0 && y <= double{kDesignHeight};
        };
        double n[5] = {};
        if (verb == "wait") {
            if (!numbers(1, n) || n[0] < 0 || n[0] > kMaxSeconds) {
                return fail("wait wants seconds (0..3600)");
            }
            c.kind = ScriptCommand::Kind::Wait;
            c.seconds = n[0];
        } else if (verb == "tap") {
            if (!numbers(2, n) || !inDesign(n[0], n[1])) {
                return fail("tap wants X Y inside the 720 x 1280 design area");
            }
            c.kind = ScriptCommand::Kind::Tap;
            c.x1 = n[0];
            c.y1 = n[1];
        } else if (verb == "drag") {
            if (!numbers(5, n) || !inDesign(n[0], n[1]) || !inDesign(n[2], n[3]) || n[4] < 0 ||
                n[4] > kMaxSeconds) {
                return fail("drag wants X1 Y1 X2 Y2 inside the design area and seconds");
            }
            c.kind = ScriptCommand::Kind::Drag;
            c.x1 = n[0];
            c.y1 = n[1];
            c.x2 = n[2];
            c.y2 = n[3];
            c.seconds = n[4];
        } else if (verb == "key") {
            if (w.size() != 2 || w[1] != "back") return fail("the only key is 'key back'");
            c.kind = ScriptCommand::Kind::KeyBack;
        } else if (verb == "shot") {
            if (w.size() != 2 || !validShotName(w[1])) {
                return fail("shot wants one NAME of letters, digits, '-', '_' and '.'");
            }
            c.kind = ScriptCommand::Kind::Shot;
            c.name = w[1];
        } else if (verb == "until") {
            // The size test stands first because the later tests read w[1] and w[2].
            if (w.size() != 3 || !isKnownSceneName(w[1]) || !parseNumber(w[2], &n[0]) || n[0] < 0 ||
                n[0] > kMaxSeconds) {
                return fail(
                    "until wants a scene (Logo, AgreeScene, MenuScene, PlayScene, GiboScene) "
                    "and seconds");
            }
            c.kind = ScriptCommand::Kind::Until;
            c.name = w[1];
            c.seconds = n[0];
        } else if (verb == "until-trace") {
            auto wrong = [&] {
                return fail(
                    "until-trace wants a trace kind, FIELD=VALUE pairs and seconds (0..3600)");
            };
            // At least three words are needed so that the kind and the seconds are different
            // words; with two, w.back() would be the kind itself. A kind has no dot, since dots
            // are for fields inside objects.
            if (w.size() < 3 || !validTraceName(w[1]) || w[1].find('.') != std::string::npos ||
                !parseNumber(w.back(), &n[0]) || n[0] < 0 || n[0] > kMaxSeconds) {
                return wrong();
            }
            // Stops before the last word, which is the seconds. The split is at the first '=', so
            // "a=b=c" gives field "a" and value "b=c", and a value may be empty.
            for (std::size_t i = 2; i + 1 < w.size(); ++i) {
                const auto eq = w[i].find('=');
                if (eq == std::string::npos || !validTraceName(w[i].substr(0, eq))) {
                    return wrong();
                }
                c.fields.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
            }
            c.kind = ScriptCommand::Kind::UntilTrace;
            c.name = w[1];
            c.seconds = n[0];
        } else if (verb == "quit") {
            if (w.size() != 1) return fail("quit takes nothing");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        script->commands.push_back(std::move(c));
    }
    return true;
}

// Only a reference to the target is kept, so the target must outlive the runner.
ScriptRunner::ScriptRunner(InputScript script, ScriptTarget& target)
    : m_script(std::move(script)), m_target(target) {}

std::string ScriptRunner::where(const ScriptCommand& command) const {
    return m_script.file + ":" + std::to_string(command.line) + ": ";
}

// Pass times that do not go backwards and start at 0 or later, since a negative m_started marks a
// command that has not begun. Once a status other than Running comes back, m_next stays where it
// is.
ScriptRunner::Status ScriptRunner::beforeFrame(double now) {
    // The lines of the last frame; an until-trace that starts in this call
    // only looks at lines written from now on.
    const std::vector<Json::Value> lines = m_target.takeTraceLines();
    // Commands that take no frame run back to back; the rest hold the frame.
    while (m_next < m_script.commands.size()) {
        const ScriptCommand& c = m_script.commands[m_next];
        bool startsNow = false;
        if (m_started < 0) {
            m_started = now;
            m_phase = 0;
            startsNow = true;
        }
        // Measured from the call in which the command began, so a late finish of the previous
        // command does not shorten this one.
        const double elapsed = now - m_started;
        bool done = false;
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                // Small tolerance: frame times are sums of 1/60 s steps.
                done = elapsed + 1e-6 >= c.seconds;
                break;
            case ScriptCommand::Kind::Tap:
                // Press and release go out in two separate calls, so the game gets a frame with
                // the finger down.
                if (m_phase == 0) {
                    m_target.touchDown(static_cast<float>(c.x1), static_cast<float>(c.y1));
                    m_phase = 1;
                } else {
                    m_target.touchUp(static_cast<float>(c.x1), static_cast<float>(c.y1));
                    done = true;
                }
                break;
            case ScriptCommand::Kind::Drag: {
                if (m_phase == 0) {
                    m_target.touchDown(static_cast<float>(c.x1), static_cast<float>(c.y1));
                    m_phase = 1;
                    break;
                }
                // A drag of 0 seconds goes straight to the end point, which also avoids dividing
                // by zero. Otherwise the position follows the time: for "drag 0 0 60 120 0.05" one
                // step of 1/60 s gives t of about 1/3 and a move to about 20,40.
                const double t = c.seconds <= 0 ? 1.0 : std::min(1.0, elapsed / c.seconds);
                const auto x = static_cast<float>(c.x1 + (c.x2 - c.x1) * t);
                const auto y = static_cast<float>(c.y1 + (c.y2 - c.y1) * t);
                if (m_phase == 1) {
                    m_target.touchMove(x, y);
                    // The release waits for the call after the one that moved to the end point, so
                    // the game sees the finger arrive before it lifts.
                    if (t >= 1.0) m_phase = 2;
                } else {
                    m_target.touchUp(static_cast<float>(c.x2), static_cast<float>(c.y2));
                    done = true;
                }
                break;
            }
            case ScriptCommand::Kind::KeyBack:
                if (m_phase == 0) {
                    m_target.backKey(true);
                    m_phase = 1;
                } else {
                    m_target.backKey(false);
                    done = true;
                }
                break;
            case ScriptCommand::Kind::Shot:
                // The picture is the last frame drawn, so the effect of a tap released earlier in
                // this same call is not in it yet.
                if (!m_target.screenshot(c.name)) {
                    m_message = where(c) + "could not write the shot " + c.name;
                    return Status::Failed;
                }
                done = true;
                break;
            case ScriptCommand::Kind::Until: {
                const std::string scene = m_target.runningScene();
                // The scene is tested before the time, so arriving in the very call that passes
                // the limit still counts.
                if (scene == c.name) {
                    done = true;
                } else if (elapsed > c.seconds + 1e-6) {
                    m_message = where(c) + "until " + c.name + ": still " +
                                (scene.empty() ? std::string("changing scenes") : scene) +
                                " after " + seconds(c.seconds) + " s";
                    return Status::TimedOut;
                }
                break;
            }
            case ScriptCommand::Kind::UntilTrace:
                // The lines were taken before this command began. Lines written by input sent
                // earlier in this same call are not among them; they come with the next call and
                // do count.
                if (!startsNow) {
                    done = std::any_of(lines.begin(), lines.end(), [&](const Json::Value& line) {
                        return traceLineMatches(line, c.name, c.fields);
                    });
                }
                if (!done && elapsed > c.seconds + 1e-6) {
                    std::string wanted = c.name;
                    for (const auto& [field, value] : c.fields) wanted += " " + field + "=" + value;
                    m_message = where(c) + "until-trace " + wanted + ": no such line after " +
                                seconds(c.seconds) + " s";
                    return Status::TimedOut;
                }
                break;
            case ScriptCommand::Kind::Quit:
                // Commands after quit are not carried out, as m_next does not move on.
                return Status::Quit;
        }
        if (!done) return Status::Running;
        // The next command starts at once, in this same frame.
        ++m_next;
        m_started = -1;
    }
    // Reached when the list is used up or was empty from the start.
    return Status::Quit;
}

}  // namespace janggi::desktop
