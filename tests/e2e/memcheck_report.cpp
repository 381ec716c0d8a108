/*
 * Turns memcheck's XML log into error records, decides which of them the project answers for, and
 * prints them. Parsing goes down level by level: childrenOf splits one level of markup into
 * elements, and parseMemcheckXml, parseError, parseStack and parseFrame each call it or take its
 * result for the level below. A malformed level yields nullopt, which the stack and error parsers
 * pass up so that the whole log is rejected. ProjectCode then works on the parsed frames alone,
 * comparing their object and source paths.
 */
#include "memcheck_report.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

struct Element {
    std::string name;
    std::string content; // raw, entities not yet replaced
};

// Replaces entities in one pass and never rescans its output, so "&amp;lt;" becomes "&lt;" and not
// "<". An entity outside the table is copied unchanged.
std::string unescaped(const std::string& text)
{
    static const std::pair<const char*, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : entities) {
            const std::string e(entity);
            if (text.compare(i, e.size(), e) == 0) {
                out += character;
                i += e.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text[i++];
        }
    }
    return out;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    // For "  ab\n" first is 2 and the last kept position is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The elements directly inside content, in order; nullopt if a tag is left open.
std::optional<std::vector<Element>> childrenOf(const std::string& content)
{
    std::vector<Element> children;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = content.find('<', at);
        if (open == std::string::npos) {
            return children;
        }
        const std::size_t close = content.find('>', open);
        if (close == std::string::npos) {
            return std::nullopt;
        }
        const std::string tag = content.substr(open + 1, close - open - 1);
        // The empty test must come first, since the others read tag[0].
        if (tag.empty() || tag[0] == '?' || tag[0] == '!' || tag[0] == '/') {
            at = close + 1; // declaration, comment, or a stray closing tag
            continue;
        }
        // A self-closing tag has no end tag to search for, so it is recorded at once with empty
        // content.
        if (tag.back() == '/') {
            children.push_back({trimmed(tag.substr(0, tag.size() - 1)), ""});
            at = close + 1;
            continue;
        }
        // Cuts off attributes; without white space find_first_of gives npos and the whole tag is
        // the name.
        const std::string name = tag.substr(0, tag.find_first_of(" \t\r\n"));
        // Count nested elements of the same name, so the matching end is found.
        const std::string openTag = "<" + name + ">";
        const std::string endTag = "</" + name + ">";
        // In "<a><a></a></a>" the scan starts at 3, meets the inner opening (depth 2), the end at
        // 6 (depth 1) and the end at 10 (depth 0). The content is then the 7 characters from 3,
        // "<a></a>".
        int depth = 1;
        std::size_t scan = close + 1;
        std::size_t end = std::string::npos;
        while (depth > 0) {
            const std::size_t nextEnd = content.find(endTag, scan);
            // An element that is never closed fails the whole call, which is how a log cut short
            // is noticed.
            if (nextEnd == std::string::npos) {
                return std::nullopt;
            }
            const std::size_t nextOpen = content.find(openTag, scan);
            if (nextOpen != std::string::npos && nextOpen < nextEnd) {
                ++depth;
                scan = nextOpen + openTag.size();
            } else {
                --depth;
                end = nextEnd;
                scan = nextEnd + endTag.size();
            }
        }
        children.push_back({name, content.substr(close + 1, end - close - 1)});
        // Continues behind the matching end tag, so nested elements stay inside the content for a
        // later call.
        at = scan;
    }
}

// Entities are replaced only here, at the leaves. Done earlier, a name such as "vector&lt;int&gt;"
// would look like markup to childrenOf.
std::string textOf(const Element& element)
{
    return trimmed(unescaped(element.content));
}

// The <text> of an <xwhat> or <xauxwhat>.
std::string extendedText(const Element& element)
{
    const auto parts = childrenOf(element.content);
    if (parts) {
        for (const Element& part : *parts) {
            if (part.name == "text") {
                return textOf(part);
            }
        }
    }
    // Content that cannot be split and content without a <text> both give an empty string, so they
    // do not reject the error.
    return "";
}

MemcheckFrame parseFrame(const std::vector<Element>& fields)
{
    MemcheckFrame frame;
    for (const Element& field : fields) {
        if (field.name == "obj") {
            frame.object = textOf(field);
        } else if (field.name == "fn") {
            frame.function = textOf(field);
        } else if (field.name == "dir") {
            frame.directory = textOf(field);
        } else if (field.name == "file") {
            frame.file = textOf(field);
        } else if (field.name == "line") {
            // atoi gives 0 for text that is not a number, the same value as an unknown line.
            frame.line = std::atoi(textOf(field).c_str());
        }
    }
    return frame;
}

std::optional<MemcheckStack> parseStack(const Element& element)
{
    const auto frames = childrenOf(element.content);
    if (!frames) {
        return std::nullopt;
    }
    MemcheckStack stack;
    for (const Element& frame : *frames) {
        const auto fields = childrenOf(frame.content);
        // Anything but a readable <frame> rejects the stack, while an element without children
        // gives an empty stack. Callers therefore check for emptiness before taking a first frame.
        if (frame.name != "frame" || !fields) {
            return std::nullopt;
        }
        stack.push_back(parseFrame(*fields));
    }
    return stack;
}

std::optional<MemcheckError> parseError(const Element& element)
{
    const auto parts = childrenOf(element.content);
    if (!parts) {
        return std::nullopt;
    }
    MemcheckError error;
    for (const Element& part : *parts) {
        if (part.name == "kind") {
            error.kind = textOf(part);
        } else if (part.name == "what") {
            error.what = textOf(part);
        } else if (part.name == "xwhat") {
            // Both <what> and <xwhat> fill this field; if an error had both, the later one would
            // win.
            error.what = extendedText(part);
        } else if (part.name == "auxwhat") {
            error.auxiliary.push_back(textOf(part));
        } else if (part.name == "xauxwhat") {
            // Auxiliary lines and stacks go into separate lists, so only their order is left to
            // pair them; describe() relies on it.
            error.auxiliary.push_back(extendedText(part));
        } else if (part.name == "stack") {
            auto stack = parseStack(part);
            if (!stack) {
                return std::nullopt;
            }
            error.stacks.push_back(std::move(*stack));
        }
    }
    // The kind is required because isMemoryError decides by it, and an empty one would count as a
    // memory error.
    if (error.kind.empty()) {
        return std::nullopt;
    }
    return error;
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // compare() shortens the range to the text's length, so a text shorter than the prefix is just
    // unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool isRuntime(const MemcheckFrame& frame)
{
    static const char* const runtimeObjects[] = {"libc.so",     "ld-linux", "libstdc++.so",
                                                 "libgcc_s.so", "libm.so",  "libpthread.so",
                                                 "vgpreload_"};
    // Matching the start of the base name ignores the directory and the version suffix:
    // "/usr/lib/libc.so.6" gives "libc.so.6", which "libc.so" matches. A frame without an object
    // gives an empty name and is not runtime.
    const std::string name = baseName(frame.object);
    return std::any_of(std::begin(runtimeObjects), std::end(runtimeObjects),
                       [&](const char* prefix) { return startsWith(name, prefix); });
}

} // namespace

// A complete log without errors gives an empty vector, which callers must keep apart from nullopt.
std::optional<std::vector<MemcheckError>> parseMemcheckXml(const std::string& xml)
{
    const auto top = childrenOf(xml);
    if (!top) {
        return std::nullopt;
    }
    const auto root = std::find_if(top->begin(), top->end(),
                                   [](const Element& e) { return e.name == "valgrindoutput"; });
    if (root == top->end()) {
        return std::nullopt;
    }
    const auto children = childrenOf(root->content);
    if (!children) {
        return std::nullopt;
    }
    std::vector<MemcheckError> errors;
    for (const Element& child : *children) {
        if (child.name != "error") {
            continue;
        }
        auto error = parseError(child);
        // One unreadable error discards the whole log, so a caller never gets a partial list.
        if (!error) {
            return std::nullopt;
        }
        errors.push_back(std::move(*error));
    }
    return errors;
}

bool isMemoryError(const MemcheckError& error)
{
    return !startsWith(error.kind, "Leak_");
}

ProjectCode::ProjectCode(std::string sourceRoot, std::string binary)
    : sourceRoot_(std::move(sourceRoot)), binary_(std::move(binary))
{
    // contains() adds "/app/" and "/lib/" itself, so a root of "/src/" would become "/src//app/"
    // and match no ordinary path. The size test also keeps back() off an empty string.
    while (sourceRoot_.size() > 1 && sourceRoot_.back() == '/') {
        sourceRoot_.pop_back();
    }
}

bool ProjectCode::contains(const MemcheckFrame& frame) const
{
    // The object must equal binary_ character for character, so the binary has to be given with
    // the path that the log uses.
    if (!frame.object.empty() && frame.object == binary_) {
        return true;
    }
    const std::string path =
        frame.directory.empty() ? frame.file : frame.directory + "/" + frame.file;
    // The closing slash keeps a sibling such as "/src/application" from matching "/src/app/".
    return startsWith(path, sourceRoot_ + "/app/") || startsWith(path, sourceRoot_ + "/lib/");
}

bool ProjectCode::isToBlame(const MemcheckError& error) const
{
    return std::any_of(error.stacks.begin(), error.stacks.end(), [&](const MemcheckStack& stack) {
        // Frames run from the innermost outwards. With memcpy from a "vgpreload_" object on top
        // and a project function below, the search stops at the project function. A stack of
        // runtime frames alone reaches end() and blames nobody.
        const auto responsible = std::find_if_not(stack.begin(), stack.end(), isRuntime);
        return responsible != stack.end() && contains(*responsible);
    });
}

bool ProjectCode::appearsIn(const MemcheckError& error) const
{
    return std::any_of(error.stacks.begin(), error.stacks.end(), [&](const MemcheckStack& stack) {
        return std::any_of(stack.begin(), stack.end(),
                           [&](const MemcheckFrame& frame) { return contains(frame); });
    });
}

std::string describe(const MemcheckError& error)
{
    std::ostringstream out;
    out << error.kind << ": " << error.what << "\n";
    for (std::size_t s = 0; s < error.stacks.size(); ++s) {
        // Stack 0 belongs to the error text itself, so stack s takes auxiliary line s - 1, if
        // there is one.
        if (s > 0 && s - 1 < error.auxiliary.size()) {
            out << " " << error.auxiliary[s - 1] << "\n";
        }
        for (const MemcheckFrame& frame : error.stacks[s]) {
            out << "    " << (frame.function.empty() ? "???" : frame.function);
            if (!frame.file.empty()) {
                out << " (" << frame.file << ":" << frame.line << ")";
            } else if (!frame.object.empty()) {
                out << " (in " << frame.object << ")";
            }
            out << "\n";
        }
    }
    // An auxiliary line without its own stack, e.g. "Address 0x0 is not stack'd, malloc'd ...".
    for (std::size_t a = error.stacks.empty() ? 0 : error.stacks.size() - 1;
         a < error.auxiliary.size(); ++a) {
        out << " " << error.auxiliary[a] << "\n";
    }
    return out.str();
}

std::string summary(const MemcheckError& error)
{
    std::string line = error.kind;
    // An error may have no stack, or an empty first one; the line is then the kind alone.
    if (!error.stacks.empty() && !error.stacks.front().empty()) {
        const MemcheckFrame& top = error.stacks.front().front();
        line += " in " + (top.function.empty() ? std::string("???") : top.function) + " (" +
                baseName(top.object) + ")";
    }
    return line;
}
