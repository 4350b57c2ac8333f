// [SECTION] Tokens
// [SECTION] Parser (recursive descent, depth-bounded)
// [SECTION] Evaluation
#include "server/LobbyFilter.h"

#include <cctype>
#include <vector>

namespace janggi::server {

// One node of the parsed tree. Or and And use both children, Not uses only `left`, and Compare has
// no children but `a`, `op` and `b`. Parentheses leave no node of their own; they show only in the
// shape of the tree.
struct LobbyFilter::Node {
    enum class Kind { Or, And, Not, Compare };
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    // An operand is a property slot 0..9 or an integer literal.
    struct Operand {
        // Negative means that the operand is `literal`; value() tells the two apart by this sign
        // alone.
        int slot = -1;
        std::int64_t literal = 0;
    };

    Kind kind = Kind::Compare;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
    Op op = Op::Eq;
    Operand a;
    Operand b;
};

namespace {

using Node = LobbyFilter::Node;

// ---- [SECTION] Tokens ----

enum class Tok { End, Ident, Number, And, Or, Not, LParen, RParen, CmpOp };

// `slot` counts only for Ident, `number` only for Number and `op` only for CmpOp. `pos` is the
// byte offset in the text, which the parser's error messages quote.
struct Token {
    Tok kind = Tok::End;
    std::size_t pos = 0;
    int slot = -1;
    std::int64_t number = 0;
    Node::Op op = Node::Op::Eq;
};

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters: toupper() is undefined for negative arguments, and a plain char above
        // 127 may be negative.
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Turns the text into tokens, skipping white space between them. m_pos moves past a token only
// once that token is accepted, so a refusal reports the offset where the bad token starts.
class Lexer {
  public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    // Splits the whole text; false with a reason at the first character that is
    // not part of the grammar.
    bool run(std::vector<Token>* out, std::string* error) {
        while (true) {
            while (m_pos < m_text.size() &&
                   std::isspace(static_cast<unsigned char>(m_text[m_pos]))) {
                ++m_pos;
            }
            Token t;
            t.pos = m_pos;
            // The list always closes with an End token, even for a blank text. The parser relies
            // on it to look ahead without a bounds check.
            if (m_pos == m_text.size()) {
                out->push_back(t);
                return true;
            }
            const char c = m_text[m_pos];
            if (c == '(' || c == ')') {
                t.kind = c == '(' ? Tok::LParen : Tok::RParen;
                ++m_pos;
            } else if (c == '=' || c == '!' || c == '<' || c == '>') {
                if (!comparison(&t)) return fail(error, "unknown operator");
            } else if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-') {
                if (!number(&t)) return fail(error, "bad integer");
            } else if (isWordChar(c)) {
                // The word is taken whole before it is compared, so C10 is an unknown word and not
                // C1 followed by 0.
                std::size_t end = m_pos;
                while (end < m_text.size() && isWordChar(m_text[end])) ++end;
                const std::string_view word = m_text.substr(m_pos, end - m_pos);
                if (equalsNoCase(word, "AND")) {
                    t.kind = Tok::And;
                } else if (equalsNoCase(word, "OR")) {
                    t.kind = Tok::Or;
                } else if (equalsNoCase(word, "NOT")) {
                    t.kind = Tok::Not;
                } else if (word.size() == 2 && (word[0] == 'C' || word[0] == 'c') &&
                           std::isdigit(static_cast<unsigned char>(word[1])) != 0) {
                    t.kind = Tok::Ident;
                    t.slot = word[1] - '0';
                } else {
                    return fail(error, "unknown word");
                }
                m_pos = end;
            } else {
                return fail(error, "unexpected character");
            }
            out->push_back(t);
        }
    }

  private:
    bool fail(std::string* error, const char* what) {
        if (error) *error = std::string(what) + " at offset " + std::to_string(m_pos);
        return false;
    }

    // Takes the longest operator that fits: `<=` and `<>` are tried before `<`. A lone `!` is
    // refused, and `=` and `==` mean the same.
    bool comparison(Token* t) {
        const char c = m_text[m_pos];
        const char next = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : '\0';
        t->kind = Tok::CmpOp;
        std::size_t length = 1;
        if (c == '=') {
            t->op = Node::Op::Eq;
            if (next == '=') length = 2;
        } else if (c == '!') {
            if (next != '=') return false;
            t->op = Node::Op::Ne;
            length = 2;
        } else if (c == '<') {
            t->op = next == '=' ? Node::Op::Le : next == '>' ? Node::Op::Ne : Node::Op::Lt;
            if (next == '=' || next == '>') length = 2;
        } else {
            t->op = next == '=' ? Node::Op::Ge : Node::Op::Gt;
            if (next == '=') length = 2;
        }
        m_pos += length;
        return true;
    }

    // Reads an optional minus sign directly followed by digits. It works on a local position, so a
    // refusal leaves m_pos at the start of the number.
    bool number(Token* t) {
        bool negative = false;
        std::size_t p = m_pos;
        if (m_text[p] == '-') {
            negative = true;
            ++p;
        }
        if (p == m_text.size() || std::isdigit(static_cast<unsigned char>(m_text[p])) == 0) {
            return false;
        }
        // Accumulate as a negative number so that the most negative value fits.
        std::int64_t value = 0;
        constexpr std::int64_t kMin = INT64_MIN;
        while (p < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[p])) != 0) {
            const int digit = m_text[p] - '0';
            // Tests before multiplying, since signed overflow is undefined. With value
            // -922337203685477580, digit 8 gives the bound -922337203685477580 and passes,
            // reaching INT64_MIN exactly; digit 9 gives the bound -922337203685477579 and is
            // refused.
            if (value < (kMin + digit) / 10) return false;
            value = value * 10 - digit;
            ++p;
        }
        // Refuses `3x` as one bad integer instead of splitting it into a number and a word.
        if (p < m_text.size() && isWordChar(m_text[p])) return false;
        if (!negative) {
            // INT64_MIN has no positive counterpart, so 9223372036854775808 without a minus sign
            // is refused here; negating it would overflow.
            if (value == kMin) return false;
            value = -value;
        }
        t->kind = Tok::Number;
        t->number = value;
        m_pos = p;
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// ---- [SECTION] Parser (recursive descent, depth-bounded) ----

class Parser {
  public:
    // Keeps a reference to `tokens`, which must outlive the parser and end with an End token.
    Parser(const std::vector<Token>& tokens, std::string* error)
        : m_tokens(tokens), m_error(error) {}

    // Equals the size of the finished tree once parseAll() has succeeded.
    std::size_t nodes() const { return m_nodes; }

    // An expression may end before the text does: in `C0 = 1)` the comparison is complete at the
    // 1, and the leftover parenthesis is refused at offset 6.
    std::unique_ptr<Node> parseAll() {
        auto root = orExpr(0);
        if (root && peek().kind != Tok::End) return fail("unexpected token");
        return root;
    }

  private:
    const Token& peek() const { return m_tokens[m_pos]; }
    // Returns the current token and steps on, but stays on the closing End token, so peek()
    // remains in range.
    const Token& next() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }

    std::unique_ptr<Node> fail(const char* what) {
        // Keeps the first reason only, the one closest to the trouble. The message must therefore
        // be empty when parsing starts, which parse() sees to.
        if (m_error && m_error->empty()) {
            *m_error = std::string(what) + " at offset " + std::to_string(peek().pos);
        }
        return nullptr;
    }

    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> l,
                                 std::unique_ptr<Node> r) {
        return counted(kind, std::move(l), std::move(r));
    }

    // Nodes are created here and nowhere else, so that m_nodes stays in step with the tree.
    std::unique_ptr<Node> counted(Node::Kind kind, std::unique_ptr<Node> l,
                                  std::unique_ptr<Node> r) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        ++m_nodes;
        return n;
    }

    // `depth` counts the parentheses and NOTs around the expression: that is
    // the nesting a filter may have (kMaxDepth), whatever grammar levels the
    // parser passes through on the way.
    std::unique_ptr<Node> orExpr(int depth) {
        // OR binds loosest, so its operands are whole AND chains. The loop groups from the left:
        // `a OR b OR c` becomes `(a OR b) OR c`. Chains add no nesting depth; their length is held
        // down by kMaxLength.
        auto left = andExpr(depth);
        while (left && peek().kind == Tok::Or) {
            next();
            auto right = andExpr(depth);
            if (!right) return nullptr;
            left = binary(Node::Kind::Or, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> andExpr(int depth) {
        auto left = unary(depth);
        while (left && peek().kind == Tok::And) {
            next();
            auto right = unary(depth);
            if (!right) return nullptr;
            left = binary(Node::Kind::And, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> unary(int depth) {
        if (peek().kind == Tok::Not || peek().kind == Tok::LParen) {
            // Checked before the recursion, which bounds the parser's stack use. At depth 0 the
            // first parenthesis passes, at depth 31 the 32nd does, and at depth 32 the 33rd is
            // refused.
            if (depth >= LobbyFilter::kMaxDepth) return fail("filter nested too deeply");
        }
        if (peek().kind == Tok::Not) {
            next();
            // NOT applies to the next unary only, so `NOT C0 = 1 AND C0 < 4` reads as `(NOT C0 =
            // 1) AND C0 < 4`.
            auto inner = unary(depth + 1);
            if (!inner) return nullptr;
            return counted(Node::Kind::Not, std::move(inner), nullptr);
        }
        if (peek().kind == Tok::LParen) {
            next();
            auto inner = orExpr(depth + 1);
            if (!inner) return nullptr;
            if (peek().kind != Tok::RParen) return fail("missing ')'");
            next();
            return inner;
        }
        return comparison();
    }

    // Consumes the token only if it is an operand; otherwise the position stays, and the caller's
    // error points at the offending token.
    bool operand(Node::Operand* out) {
        const Token& t = peek();
        if (t.kind == Tok::Ident) {
            out->slot = t.slot;
        } else if (t.kind == Tok::Number) {
            out->literal = t.number;
        } else {
            return false;
        }
        next();
        return true;
    }

    // Takes exactly one operator. In `C0 = C1 = C2` the second `=` is left over and parseAll()
    // refuses it.
    std::unique_ptr<Node> comparison() {
        auto n = counted(Node::Kind::Compare, nullptr, nullptr);
        if (!operand(&n->a)) return fail("expected C0..C9 or an integer");
        if (peek().kind != Tok::CmpOp) return fail("expected a comparison");
        n->op = next().op;
        if (!operand(&n->b)) return fail("expected C0..C9 or an integer");
        return n;
    }

    const std::vector<Token>& m_tokens;
    std::size_t m_pos = 0;
    std::string* m_error;
    std::size_t m_nodes = 0;
};

// ---- [SECTION] Evaluation ----

bool value(const Node::Operand& o, const LobbyValues& values, std::int64_t* out) {
    if (o.slot < 0) {
        *out = o.literal;
        return true;
    }
    const auto& v = values[static_cast<std::size_t>(o.slot)];
    if (!v) return false;
    *out = *v;
    return true;
}

// Recursion is bounded by the size of the tree, which parse() limits through the text length. Or
// and And stop at the first side that decides, so a call visits at most cost() nodes.
bool evaluate(const Node& n, const LobbyValues& values) {
    switch (n.kind) {
        case Node::Kind::Or:
            return evaluate(*n.left, values) || evaluate(*n.right, values);
        case Node::Kind::And:
            return evaluate(*n.left, values) && evaluate(*n.right, values);
        case Node::Kind::Not:
            return !evaluate(*n.left, values);
        case Node::Kind::Compare:
            break;
    }
    std::int64_t a = 0;
    std::int64_t b = 0;
    // An absent property makes even `<>` false. NOT turns that round: `NOT C1 = 0` matches a room
    // that has no C1.
    if (!value(n.a, values, &a) || !value(n.b, values, &b)) return false;
    switch (n.op) {
        case Node::Op::Eq:
            return a == b;
        case Node::Op::Ne:
            return a != b;
        case Node::Op::Lt:
            return a < b;
        case Node::Op::Le:
            return a <= b;
        case Node::Op::Gt:
            return a > b;
        case Node::Op::Ge:
            return a >= b;
    }
    return false;
}

}  // namespace

// Checks the length, splits into tokens, then builds the tree; the first stage that fails supplies
// the reason. The length is checked first because it bounds the work and the recursion of what
// follows.
std::optional<LobbyFilter> LobbyFilter::parse(std::string_view text, std::string* error) {
    if (error) error->clear();
    if (text.size() > kMaxLength) {
        if (error) *error = "filter longer than " + std::to_string(kMaxLength) + " characters";
        return std::nullopt;
    }
    std::vector<Token> tokens;
    if (!Lexer(text).run(&tokens, error)) return std::nullopt;
    LobbyFilter filter;
    // Only the End token: the text was blank. The filter keeps its null root and its cost of 1.
    if (tokens.size() == 1) return filter;
    std::string scratch;
    // The parser reads the message to see whether a reason is already there, so it gets a string
    // even when the caller wants none.
    Parser parser(tokens, error ? error : &scratch);
    std::unique_ptr<Node> root = parser.parseAll();
    if (!root) return std::nullopt;
    // From here on the tree is shared and const, so copies of the filter refer to the same nodes.
    filter.m_root = std::move(root);
    filter.m_cost = parser.nodes();
    return filter;
}

bool LobbyFilter::matches(const LobbyValues& values) const {
    return !m_root || evaluate(*m_root, values);
}

}  // namespace janggi::server
