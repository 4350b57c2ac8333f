// The record screen's move list and the computer's review. A "moves" button
// in the top panel shows, beside a smaller board, the list of moves in
// notation (Korean with the Korean texts, the coordinate form otherwise) with
// the current one highlighted (a tap jumps there), and under the board the
// review: its button (review / stop), its progress, and the score of every
// position as a small graph. Reviewed moves that lost the most carry their
// mark in the list, and the better move shows on the board as an arrow. With
// the list hidden the screen is laid out as before.
//
// The review runs on its own thread (GameReview) over the positions the
// stepper worked out; a complete review is kept in the record's facts file, so
// it is not computed twice.
//
// [SECTION] Layout    [SECTION] Building    [SECTION] The list    [SECTION] Review
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine2d/label/Label.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/widgets/ListView.h"
#include "play/BoardGeometry.h"
#include "records/GibText.h"
#include "records/PgnText.h"
#include "records/RecordSlots.h"
#include "replay/GiboLayout.h"
#include "replay/GiboScene.h"
#include "ui/UiServices.h"

namespace {

namespace L = replay::layout;

// [SECTION] Layout (replay layer coordinates)
constexpr e2d::Vec2 kMovesButton{565, 60};  // in the top panel
constexpr e2d::Size kMovesButtonSize{92, 52};
constexpr float kSmallBoardScale = 0.62f;
// The board takes the left and the list runs from x 454 to 716. The list's foot at y 612 clears
// the graph's top, 400 + 196 = 596.
constexpr e2d::Vec2 kSmallBoard{4, 612};
constexpr e2d::Vec2 kMoveListAt{454, 612};
constexpr e2d::Size kMoveListSize{262, 536};
constexpr float kMoveItemHeight = 40;
constexpr float kMoveFont = 22;
constexpr e2d::Vec2 kGraphAt{20, 400};
constexpr e2d::Size kGraphSize{680, 196};
constexpr e2d::Vec2 kReviewButton{140, 335};
constexpr e2d::Size kReviewButtonSize{220, 70};
// The left edge of the status text: the review button ends at 140 + 110 = 250, which leaves a gap
// of 20, and the label's width of 430 ends it at 700, level with the graph.
constexpr e2d::Vec2 kReviewStatus{270, 335};
constexpr int kPanelZ = 4;
constexpr int kArrowZ = 50;

const e2d::Color3B kBlunderColour{235, 70, 60};
const e2d::Color3B kMistakeColour{245, 170, 50};
const e2d::Color3B kPlainColour{240, 235, 225};

// Puts the numbers into the text's "%d" places from left to right: "%d / %d" with {3, 40} gives "3
// / 40". Numbers without a place are dropped, and places without a number stay as they are.
std::string withNumbers(std::string text, std::initializer_list<int> numbers) {
    for (int n : numbers) {
        const std::size_t at = text.find("%d");
        if (at == std::string::npos) break;
        text = text.substr(0, at) + std::to_string(n) + text.substr(at + 2);
    }
    return text;
}

// A flat button centred on `at`: a coloured panel with a label, pressed a
// little darker.
TouchSprite* flatButton(GiboScene* target, e2d::Node* parent, const e2d::Vec2& at,
                        const e2d::Size& size, const e2d::Color4B& colour, const std::string& text,
                        SEL_ClickHandler handler, e2d::Label** label) {
    // Scales the three colour channels by dim / 255 and keeps the alpha, so a red of 70 at dim 190
    // becomes 52. The button needs a separate node for each of its faces.
    const auto face = [&](std::uint8_t dim) {
        auto* panel =
            e2d::LayerColor::create({static_cast<std::uint8_t>(colour.r * dim / 255),
                                     static_cast<std::uint8_t>(colour.g * dim / 255),
                                     static_cast<std::uint8_t>(colour.b * dim / 255), colour.a},
                                    size.width, size.height);
        return panel;
    };
    TouchSprite* button =
        TouchSprite::createWithNodes(face(255), face(190), face(120), target, handler);
    if (button == nullptr) return nullptr;
    button->setContentSize(size);
    button->setPosition(at);
    parent->addChild(button, 3);
    e2d::Label* l = e2d::Label::createWithSystemFont(text, "", 24);
    l->setPosition(size.width / 2, size.height / 2);
    l->setColor({255, 255, 255});
    button->addChild(l, 2);
    // Handed back only to a caller that changes the text later: the review button switches between
    // start and stop, while the moves button passes null.
    if (label != nullptr) *label = l;
    return button;
}

}  // namespace

// [SECTION] Building

void GiboScene::buildMovesPanel() {
    // The button shares the record label's parent, since its position is given inside that panel.
    // Without the label there is no button, but the rest is still built.
    if (e2d::Node* top = m_recordLabel != nullptr ? m_recordLabel->getParent() : nullptr) {
        m_movesButton = flatButton(this, top, kMovesButton, kMovesButtonSize, {70, 52, 36, 255},
                                   ui::getString("moves_list"),
                                   click_selector(GiboScene::onClick_Moves), nullptr);
    }
    // The list, the graph and the review controls all hang under this node, so one setVisible call
    // shows or hides them together.
    m_movesPanel = e2d::Node::create();
    m_playLayer->addChild(m_movesPanel, kPanelZ);

    auto* listBack =
        e2d::LayerColor::create({20, 14, 10, 200}, kMoveListSize.width, kMoveListSize.height);
    listBack->setPosition(kMoveListAt);
    m_movesPanel->addChild(listBack, 0);
    m_moveList = e2d::ListView::create();
    m_moveList->setContentSize(kMoveListSize);
    m_moveList->setPosition(kMoveListAt);
    m_moveList->setScrollBarEnabled(true);
    m_moveList->setScrollBarAutoHideEnabled(true);
    m_moveList->setBounceEnabled(true);
    m_moveList->setSwallowTouches(false);
    // The listener captures the bare scene pointer, so the list must not send events once the
    // scene is gone. The event type travels as an int, which selectedMoveEvent casts back for its
    // comparison.
    m_moveList->addEventListener([this](e2d::Ref* sender, e2d::ListView::EventType type) {
        selectedMoveEvent(sender, static_cast<int>(type));
    });
    m_movesPanel->addChild(m_moveList, 1);

    m_graph = e2d::LayerColor::create({20, 14, 10, 200}, kGraphSize.width, kGraphSize.height);
    m_graph->setPosition(kGraphAt);
    m_movesPanel->addChild(m_graph, 0);
    // Two units thick and placed one below the half height, so it straddles the zero line: from 97
    // to 99 in a graph 196 high. It lies over the bars and under the cursor.
    auto* middle = e2d::LayerColor::create({200, 190, 170, 160}, kGraphSize.width, 2);
    middle->setPosition(0, kGraphSize.height / 2 - 1);
    m_graph->addChild(middle, 2);
    // The bars have a node of their own so that drawGraph can remove them all without losing the
    // zero line or the cursor.
    m_graphBars = e2d::Node::create();
    m_graph->addChild(m_graphBars, 1);
    m_graphCursor = e2d::LayerColor::create({255, 230, 120, 230}, 3, kGraphSize.height);
    m_graph->addChild(m_graphCursor, 3);

    m_reviewButton = flatButton(this, m_movesPanel, kReviewButton, kReviewButtonSize,
                                {40, 110, 70, 255}, ui::getString("review_start"),
                                click_selector(GiboScene::onClick_Review), &m_reviewButtonLabel);
    m_reviewStatus = e2d::Label::createWithSystemFont(
        "", "", 24, {430, 70}, e2d::TextHAlignment::LEFT, e2d::TextVAlignment::CENTER);
    m_reviewStatus->setAnchorPoint({0.0f, 0.5f});
    m_reviewStatus->setPosition(kReviewStatus);
    m_reviewStatus->setColor(kPlainColour);
    m_movesPanel->addChild(m_reviewStatus, 2);

    // A child of the board, not of the panel: its cells are given in board coordinates, and it
    // shrinks and moves with the board when the list is shown.
    m_arrow = e2d::Node::create();
    m_arrow->setVisible(false);
    m_board->addChild(m_arrow, kArrowZ);
    m_movesPanel->setVisible(false);
}

// [SECTION] The list

// The record's moves in notation, a mark on each reviewed move that lost much.
void GiboScene::fillMoves() {
    if (m_moveList == nullptr) return;
    m_moveList->removeAllItems();
    m_moveLabels.clear();
    // The highlight was a child of one of the rows just removed. Left set, the pointer would be
    // used by refreshMoves at the end of this method.
    m_moveCursor = nullptr;
    const bool korean = m_env.koreanTexts && m_env.koreanTexts();
    const bool hanAtBottom = m_stepper.record().getMyEngineBase() == kHan;
    const auto& boards = m_stepper.positions();
    // Row k stands for the position after k turns, so there is one row more than there are turns
    // and row 0 is the start. This lets a tapped row's index go straight to jumpTo. The move
    // written in row k is turn k - 1.
    for (int k = 0; k <= m_stepper.turnCount(); ++k) {
        std::string text;
        if (k == 0) {
            text = "0.";
        } else {
            replay::ReplayTurn t;
            m_stepper.turn(k - 1, t);
            const records::Cell from{t.fromCol, t.fromRow}, to{t.toCol, t.toRow};
            // The piece is looked up in the position before the move, where it still stands on its
            // starting cell. Row 5 shows turn 4 and so reads board 4.
            int code = kNone;
            if (!t.isPass() && on_board(t.fromRow, t.fromCol) &&
                k - 1 < static_cast<int>(boards.size())) {
                code = boards[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(t.fromRow)]
                             [static_cast<std::size_t>(t.fromCol)]
                                 .nType;
            }
            // A move with either end off the board is written like a pass: the starting cell
            // serves as both ends and no piece is named.
            const bool pass =
                t.isPass() || !on_board(t.fromRow, t.fromCol) || !on_board(t.toRow, t.toCol);
            text = std::to_string(k) + ". " +
                   (korean ? records::koreanMoveText(from, pass ? from : to, pass ? kNone : code,
                                                     hanAtBottom)
                           : records::coordinateMoveText(from, pass ? from : to, hanAtBottom));
            // The mark compares the positions before and after the turn, so it is None for every
            // row until the review's points are set.
            const replay::Mark mark = replay::turnMark(m_reviewPoints, k - 1);
            if (mark == replay::Mark::Blunder) text += " ??";
            if (mark == replay::Mark::Mistake) text += " ?";
        }
        e2d::ListViewItem* item = e2d::ListViewItem::create({kMoveListSize.width, kMoveItemHeight});
        item->setTag(k);
        e2d::Label* label = e2d::Label::createWithSystemFont(text, "", kMoveFont);
        label->setAnchorPoint({0.0f, 0.5f});
        label->setPosition(14, kMoveItemHeight / 2);
        const replay::Mark mark =
            k > 0 ? replay::turnMark(m_reviewPoints, k - 1) : replay::Mark::None;
        label->setColor(mark == replay::Mark::Blunder   ? kBlunderColour
                        : mark == replay::Mark::Mistake ? kMistakeColour
                                                        : kPlainColour);
        item->addChild(label, 2);
        m_moveList->pushBackCustomItem(item);
        m_moveLabels.push_back(label);
    }
    // No progress count equals -1, so the next frame of a running review redraws even if no
    // further position has been searched.
    m_reviewDrawn = -1;
    refreshMoves();
}

// The final refresh is needed even though the position is the same: the list is scrolled only
// while it is shown, so opening it is what brings the current row into view.
void GiboScene::setMovesShown(bool shown) {
    m_movesShown = shown;
    if (m_movesPanel != nullptr) m_movesPanel->setVisible(shown);
    m_board->setScale(shown ? kSmallBoardScale : 1.0f);
    m_board->setPosition(shown ? kSmallBoard : e2d::Vec2(play::kBoardX, play::kBoardY));
    refreshMoves();
}

// The current move highlighted (and scrolled into view), the graph's cursor,
// the arrow and the review's button and progress.
void GiboScene::refreshMoves() {
    if (m_moveList == nullptr) return;
    const int current = m_stepper.current();
    // The highlight is made anew for each refresh, because it belongs to the row it lies on. It
    // goes in at z 1, under the row's text at 2.
    if (m_moveCursor != nullptr) m_moveCursor->removeFromParent();
    m_moveCursor = nullptr;
    const auto& items = m_moveList->getItems();
    if (current >= 0 && current < static_cast<int>(items.size())) {
        m_moveCursor =
            e2d::LayerColor::create({150, 110, 40, 200}, kMoveListSize.width, kMoveItemHeight);
        items[static_cast<std::size_t>(current)]->addChild(m_moveCursor, 1);
        if (m_movesShown) {
            // Aims to keep the current row near the middle. 536 / 40 gives 13 whole rows, so for
            // turn 20 the jump goes to row 20 - 6 = 14; the first turns stop at row 0.
            const int visible = static_cast<int>(kMoveListSize.height / kMoveItemHeight);
            const int top = std::max(0, current - visible / 2);
            m_moveList->jumpToItem(static_cast<std::size_t>(top));
        }
    }
    // At least 1, so that an empty stepper does not divide by zero below. The cursor is centred on
    // its position's column, less half its own width of 3: with 40 positions, position 10 gives
    // 680 * 10.5 / 40 - 1.5 = 177.
    const int positions = std::max(1, static_cast<int>(m_stepper.positions().size()));
    m_graphCursor->setPositionX(kGraphSize.width * (static_cast<float>(current) + 0.5f) /
                                    static_cast<float>(positions) -
                                1.5f);
    const bool running = m_review.running();
    m_reviewButtonLabel->setString(ui::getString(running ? "review_stop" : "review_start"));
    // Once the points of a complete review are held there is nothing left to start, so the button
    // goes. After a stop the points are still empty and it stays, ready to start again.
    m_reviewButton->setVisible(running || m_reviewPoints.empty());
    std::string status;
    if (running) {
        status =
            withNumbers(ui::getString("review_running"), {m_review.progress(), m_review.total()});
    } else if (!m_reviewPoints.empty() && current > 0) {
        // The position shown came from turn current - 1, so that turn's mark is the one named. At
        // the start position no turn has been played and the status stays empty.
        const replay::Mark mark = replay::turnMark(m_reviewPoints, current - 1);
        if (mark != replay::Mark::None) {
            status =
                ui::getString(mark == replay::Mark::Blunder ? "review_blunder" : "review_mistake");
        }
    }
    m_reviewStatus->setString(status);
    placeArrow();
}

void GiboScene::selectedMoveEvent(e2d::Ref*, int type) {
    // Only the end of a selection counts, so one tap does not jump twice.
    if (type != static_cast<int>(e2d::ListView::EventType::ON_SELECTED_ITEM_END)) return;
    // The list does not check the screen's state itself, so a tap is dropped here while the list
    // is hidden, the pause layer is up, the input is off or the screen is being left.
    if (!m_movesShown || m_leaving || !isInputEnabled() || m_pauseLayer->isVisible()) return;
    const long index = m_moveList->getCurSelectedIndex();
    if (index < 0 || index > m_stepper.turnCount()) return;
    ui::playSound("BTN_CLICK");
    jumpTo(static_cast<int>(index));
}

// Auto play is switched off before the stepper moves, so the chosen position stays on the board
// instead of being played on from. Callers must give a turn from 0 to turnCount();
// selectedMoveEvent checks this before it calls.
void GiboScene::jumpTo(int turns) {
    move_kimulEnd();
    setAutoPlay(false);
    hideSkip();
    m_stepper.jump(turns);
    if (m_stepper.current() == 0) {
        draw_ready_gimul();
    } else {
        draw_gimul();
    }
    traceStep("jump");
}

bool GiboScene::onClick_Moves(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    if (m_pauseLayer->isVisible()) return false;
    // guard decides whether this event performs the click. One that is only tracked returns true
    // without switching anything, and a refused one returns false.
    const ClickGuard g = guard(id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    setMovesShown(!m_movesShown);
    Json::Value v(Json::objectValue);
    v["action"] = m_movesShown ? "shown" : "hidden";
    v["turn"] = m_stepper.current();
    v["items"] = static_cast<int>(m_moveLabels.size());
    trace("moves", v);
    return true;
}

// [SECTION] Review

bool GiboScene::onClick_Review(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    if (!m_movesShown || m_pauseLayer->isVisible()) return false;
    const ClickGuard g = guard(id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    Json::Value v(Json::objectValue);
    if (m_review.running()) {
        // stop() joins the thread, so the count read for the trace two lines on is final.
        m_review.stop();
        v["action"] = "stopped";
        v["done"] = m_review.progress();
    } else {
        // start takes its positions by value, so the review thread works on a copy and the user
        // can go on stepping through the record meanwhile.
        move_kimulEnd();
        if (!m_review.start(m_stepper.positions(), m_stepper.record().getMyEngineBase())) {
            JLOG_WARN("replay", "the review could not start");
            // A failed start still uses up the click, but leaves the button and status as they
            // were and writes no trace.
            return true;
        }
        v["action"] = "started";
        v["positions"] = m_review.total();
    }
    v["slot"] = m_openSlot;
    trace("review", v);
    refreshMoves();
    return true;
}

// The points of a stopped review stay out of the record, since updateReview takes over complete
// reviews only.
void GiboScene::stopReview() {
    if (m_review.running()) m_review.stop();
}

// Every frame: the progress, and a review that has come to its end kept with
// the record, its marks and graph shown.
void GiboScene::updateReview() {
    if (m_moveList == nullptr || !isReplayShown()) return;
    const int done = m_review.progress();
    if (m_review.running()) {
        // A refresh rebuilds the highlight and the arrow and scrolls the list, so it runs only
        // when the count has changed, not in every frame.
        if (done != m_reviewDrawn) {
            m_reviewDrawn = done;
            refreshMoves();
        }
        return;
    }
    // Points are taken over once, from a review that reached its end. The comparison of sizes
    // turns away a finished review whose number of positions differs from that of the record now
    // open.
    if (!m_reviewPoints.empty() || !m_review.complete() ||
        m_review.total() != static_cast<int>(m_stepper.positions().size())) {
        return;
    }
    m_reviewPoints = m_review.results();
    m_openInfo.review = m_reviewPoints;
    // A failed save does not hold back the marks and the graph: they are drawn from the points in
    // memory, and the result is only reported in the trace.
    const bool kept = records::saveSlotInfo(m_openSlot, m_stepper.record(), m_openInfo);
    int blunders = 0, mistakes = 0;
    Json::Value marked(Json::arrayValue);
    for (int k = 0; k < m_stepper.turnCount(); ++k) {
        const replay::Mark mark = replay::turnMark(m_reviewPoints, k);
        if (mark == replay::Mark::Blunder) ++blunders;
        if (mark == replay::Mark::Mistake) ++mistakes;
        // Turns count from 0 here and from 1 in the list, so turn 4 is reported as 5, the number
        // the user sees.
        if (mark != replay::Mark::None) marked.append(k + 1);
    }
    Json::Value v(Json::objectValue);
    v["marked"] = marked;
    v["action"] = "done";
    v["slot"] = m_openSlot;
    v["positions"] = static_cast<int>(m_reviewPoints.size());
    v["blunders"] = blunders;
    v["mistakes"] = mistakes;
    v["kept"] = kept;
    trace("review", v);
    const int current = m_stepper.current();
    // Must come after m_reviewPoints is set, since the rows take their marks and colours from it.
    fillMoves();
    m_stepper.jump(current);
    drawGraph();
}

// One bar a position, up for cho's advantage and down for han's.
void GiboScene::drawGraph() {
    if (m_graphBars == nullptr) return;
    // The old bars go before the test for an empty review, so a record without one shows an empty
    // graph and not the last record's bars.
    m_graphBars->removeAllChildren();
    const int n = static_cast<int>(m_reviewPoints.size());
    if (n == 0) return;
    const float width = kGraphSize.width / static_cast<float>(n);
    const float half = kGraphSize.height / 2;
    for (int k = 0; k < n; ++k) {
        const int score = m_reviewPoints[static_cast<std::size_t>(k)].score;
        // Square-root scale: a soldier shows, a lost general does not flatten the rest.
        const float share =
            std::sqrt(static_cast<float>(std::abs(score)) / replay::kMaxReviewScore);
        // The tallest bar for a score within the limit is 98 - 4 = 94. A soldier's 200 gives a
        // share of about 0.26 and a bar of about 24, where a linear scale would give 6. A level
        // score still gets a line of 1.
        const float h = std::max(1.0f, share * (half - 4));
        const bool cho = score >= 0;
        auto* bar = e2d::LayerColor::create(
            cho ? e2d::Color4B{70, 180, 110, 230} : e2d::Color4B{220, 70, 60, 230},
            std::max(1.0f, width - 1), h);
        // Bars grow from their lower edge, so one for han is lowered by its own height to hang
        // from the middle: with h 24 it reaches from 74 to 98.
        bar->setPosition(width * static_cast<float>(k), cho ? half : half - h);
        m_graphBars->addChild(bar);
        const replay::Mark mark = replay::turnMark(m_reviewPoints, k);
        if (mark != replay::Mark::None) {
            auto* dot = e2d::LayerColor::create(mark == replay::Mark::Blunder
                                                    ? e2d::Color4B{255, 80, 60, 255}
                                                    : e2d::Color4B{250, 180, 60, 255},
                                                std::max(3.0f, width - 1), 8);
            // The mark of turn k sits over the column of position k + 1, the one the move led to.
            // With 40 positions a column is 17 wide, so turn 4 is marked at x 85, where the column
            // of position 5 begins.
            dot->setPosition(width * (static_cast<float>(k) + 1), kGraphSize.height - 10);
            m_graphBars->addChild(dot);
        }
    }
}

// The better move for the last move played, when the review marked it: an
// arrow from the cell the search would have moved from to where it would have
// gone.
void GiboScene::placeArrow() {
    if (m_arrow == nullptr) return;
    // Cleared before any of the tests below, so each early return leaves the board without an
    // arrow from an earlier position.
    m_arrow->removeAllChildren();
    m_arrow->setVisible(false);
    const int played = m_stepper.current() - 1;
    if (played < 0 || played >= static_cast<int>(m_reviewPoints.size())) return;
    if (replay::turnMark(m_reviewPoints, played) == replay::Mark::None) return;
    // The point of the position before the move, as that is where the search chose its
    // alternative. With position 5 on the board, this is point 4.
    const records::ReviewPoint& p = m_reviewPoints[static_cast<std::size_t>(played)];
    if (!p.hasBest) return;
    const e2d::Vec2 from{play::cellX(p.bestFrom.col), play::cellY(p.bestFrom.row)};
    const e2d::Vec2 to{play::cellX(p.bestTo.col), play::cellY(p.bestTo.row)};
    const e2d::Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Two ends on the same spot give no direction to point in.
    if (length < 1) return;
    // atan2 grows counter-clockwise while the rotation is given clockwise, hence the minus: a move
    // straight up the screen gives -90.
    const float degrees = -std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    const e2d::Color4B colour{60, 160, 255, 210};
    const auto bar = [&](const e2d::Vec2& at, float len, float thick, float rotation) {
        auto* b = e2d::LayerColor::create(colour, len, thick);
        // A colour layer is placed by its corner unless told otherwise. With the anchor at the
        // middle of its left end, each bar starts at the given point and turns about it.
        b->setIgnoreAnchorPointForPosition(false);
        b->setAnchorPoint({0.0f, 0.5f});
        b->setPosition(at);
        b->setRotation(rotation);
        m_arrow->addChild(b);
    };
    // The shaft stops 8 short of the target so its square end does not stick out past the tip. The
    // two head strokes start at the tip and run back 30 degrees to either side of the shaft: for
    // an arrow to the right, at 150 and 210 degrees.
    bar(from, length - 8, 12, degrees);
    bar(to, 40, 12, degrees + 180 - 30);
    bar(to, 40, 12, degrees + 180 + 30);
    m_arrow->setVisible(true);
    // Cells are traced as row, then column. Since refreshMoves places the arrow each time it runs,
    // the same arrow can appear in the trace more than once.
    Json::Value v(Json::objectValue);
    v["action"] = "arrow";
    v["turn"] = m_stepper.current();
    v["from"] = Json::Value(Json::arrayValue);
    v["from"].append(p.bestFrom.row);
    v["from"].append(p.bestFrom.col);
    v["to"] = Json::Value(Json::arrayValue);
    v["to"].append(p.bestTo.row);
    v["to"].append(p.bestTo.col);
    trace("review", v);
}
