// The focus ring over stand-in controls: moves, skips, colours, searches and the container
// lifted above the keyboard.
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/fieldaccess.h"

#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// These colours have blue in the high byte and red in the low one. Blue marks the focused label,
// yellow a focused box that can be edited and cyan one that is locked.
constexpr uint32_t kBlue = 0xFF0000, kYellow = 0xFFFF, kCyan = 0xFFFF00;
// Ring::settings changes only the screen height, so these have to agree with the colours
// FocusSettings starts with.
constexpr uint32_t kLabelNormal = 0x80000012, kBackNormal = 0x80000005;
constexpr float kPx = 15; // twips per pixel

// Holds as plain fields what the ring reads and sets on a control. An optional without a value
// stands for a control that lacks the property.
struct FakeControl : QObject {
    bool visible = true;
    std::optional<bool> locked; // nullopt: the control has no Locked
    std::optional<QString> text = QString();
    std::optional<int> selStart = 0; // nullopt: the caret cannot be asked
    std::optional<int> selLength = 0;
    uint32_t fore = 0, back = 0;
    float top = 0, height = 0; // twips
    QString caption;
};

// The cast is unchecked: whatever reaches a FakeAccess method that calls this has to be a
// FakeControl.
FakeControl* fake(QObject* o) {
    return static_cast<FakeControl*>(o);
}

class FakeAccess : public FieldAccess {
public:
    QObject* focused = nullptr;
    // Tells a focus applied again from no action at all, which the focused pointer alone can't
    // show.
    int focusCalls = 0;

    bool visible(QObject* c) override { return fake(c)->visible; }
    std::optional<bool> locked(QObject* c) override { return fake(c)->locked; }
    void setForeColour(QObject* c, uint32_t v) override { fake(c)->fore = v; }
    void setBackColour(QObject* c, uint32_t v) override { fake(c)->back = v; }
    void setFocus(QObject* c) override {
        focused = c;
        ++focusCalls;
    }
    std::optional<QString> text(QObject* c) override { return fake(c)->text; }
    std::optional<int> selStart(QObject* c) override { return fake(c)->selStart; }
    std::optional<int> selLength(QObject* c) override { return fake(c)->selLength; }
    // Moving the caret drops the selection, as in an edit box. The ring therefore has to set the
    // start before the length; the other way round nothing would stay selected.
    void setSelStart(QObject* c, int s) override {
        if (!fake(c)->selStart) return;
        fake(c)->selStart = s;
        fake(c)->selLength = 0;
    }
    void setSelLength(QObject* c, int n) override {
        if (fake(c)->selLength) fake(c)->selLength = n;
    }
    // The second argument is ignored because the tests already give tops relative to the
    // container.
    std::optional<float> top(QObject* c, QObject*) override { return fake(c)->top; }
    std::optional<float> height(QObject* c) override { return fake(c)->height; }
    float containerTop(QObject* c) override { return fake(c)->top; }
    void setContainerTop(QObject* c, float t) override { fake(c)->top = t; }
    QString containerCaption(QObject* c) override { return fake(c)->caption; }
};

// A ring of n fields, each with its label, box and description, loaded in order.
struct Ring {
    // Fields beyond the end of steps get default steps: one place up or down, none sideways.
    explicit Ring(int n, std::vector<PasosCampo> steps = {}) : ring(access, settings()) {
        for (int i = 0; i < n; ++i) {
            labels.push_back(std::make_unique<FakeControl>());
            boxes.push_back(std::make_unique<FakeControl>());
            descs.push_back(std::make_unique<FakeControl>());
            ring.CargaCampo(labels[i].get(), boxes[i].get(), descs[i].get(),
                            i < static_cast<int>(steps.size()) ? steps[i] : PasosCampo{});
        }
        QObject::connect(&ring, &Enfocar::Cambio, [this](int16_t ix) { cambios.push_back(ix); });
    }
    static FocusSettings settings() {
        FocusSettings s;
        // Given in twips like the other heights.
        s.screenHeight = 600 * kPx;
        return s;
    }
    FakeControl& box(int i) { return *boxes[i]; }
    // Focuses field i quietly, as a test's starting point.
    void start(int i) {
        // Setting the position raises Cambio and calls setFocus. Both records are wiped afterwards
        // so that only what the test does next is counted.
        ring.setPosicion(static_cast<int16_t>(i));
        cambios.clear();
        access.focusCalls = 0;
    }
    int16_t key(int16_t t) {
        // SaltoFoco changes the key through its reference: 0 afterwards means it was consumed, and
        // an unchanged key is left for the control.
        ring.SaltoFoco(t);
        return t;
    }
    // Asks which box really received the focus, independently of the position the ring reports.
    // The answer is -1 if none of the boxes did.
    int focusedBox() const {
        for (size_t i = 0; i < boxes.size(); ++i)
            if (access.focused == boxes[i].get()) return static_cast<int>(i);
        return -1;
    }

    // The order of these members matters. The ring is built with a reference to access, so access
    // comes first; on destruction the ring goes before the controls and the access it uses.
    FakeAccess access;
    std::vector<std::unique_ptr<FakeControl>> labels, boxes, descs;
    Enfocar ring;
    std::vector<int> cambios;
};

TEST(EnfocarRing, EmptyRingConsumesNothingAndFindsNothing) {
    Ring r(0);
    for (int16_t t : {0, 13, 27, 38, 40, 65})
        EXPECT_EQ(r.key(t), t);
    EXPECT_FALSE(r.ring.BuscaPrimeroVacio());
    r.ring.BuscaPrimero();
    // The position reads 0 even with nothing focused, so only ControlEnfocado tells this from
    // focus on the first field.
    EXPECT_EQ(r.ring.Posicion(), 0);
    EXPECT_EQ(r.ring.ControlEnfocado(), nullptr);
    EXPECT_EQ(r.ring.DescripcionEnfocada(), nullptr);
    EXPECT_EQ(r.ring.hWnd(), nullptr);
    EXPECT_TRUE(r.cambios.empty());
    EXPECT_EQ(r.access.focusCalls, 0);
}

TEST(EnfocarRing, WithNothingFocusedAnyKeyIsConsumedAndFocusesTheFirstField) {
    for (int16_t t : {65, 13, 27, 37, 38, 39, 40, 0}) {
        SCOPED_TRACE(t);
        // A new ring for each key, since the first key already gives it a focus.
        Ring r(4);
        EXPECT_EQ(r.key(t), 0);
        EXPECT_EQ(r.focusedBox(), 0);
        EXPECT_EQ(r.ring.ControlEnfocado(), &r.box(0));
        EXPECT_EQ(r.cambios, std::vector<int>{0});
    }
}

TEST(EnfocarRing, KeysMoveAlongTheRing) {
    // Field 1 moves sideways one place either way; fields 3 and 4 move down two places.
    const std::vector<PasosCampo> steps = {{}, {1, 1, 1, 1}, {}, {1, 2, 0, 0}, {1, 2, 0, 0}};
    // The four steps of a field stand in the order up, down, left, right, and 0 leaves that arrow
    // key to the control.
    struct Case {
        const char* name;
        int from;
        int16_t key;
        std::optional<int> selStart, selLength; // caret of the focused box (text "ABC")
        std::vector<int> hidden;
        int to;
        int16_t keyAfter;
    };
    // Moving past the last field lands on the first, whatever the excess: from 4 with a step of 2
    // the target would be 6, and the result is 0, not 1. Going up from 0 leads to 4. If the target
    // is invisible the walk goes on with that field's own step: 3 goes down two to the hidden 0,
    // whose step is one, so it ends on 1. Left and Right move only when the caret can't go
    // further, the whole text is selected, or there is no caret to ask.
    const Case cases[] = {
        {"Enter from the last wraps to the first", 4, 13, 0, 0, {}, 0, 0},
        {"Enter goes one forward", 1, 13, 0, 0, {}, 2, 0},
        {"Down past the end lands on the first", 3, 40, 0, 0, {}, 0, 0},
        {"Down far past the end still lands on the first", 4, 40, 0, 0, {}, 0, 0},
        {"Up from the first goes to the last", 0, 38, 0, 0, {}, 4, 0},
        {"Up goes one back", 2, 38, 0, 0, {}, 1, 0},
        {"Esc is consumed and moves nothing", 2, 27, 0, 0, {}, 2, 0},
        {"A letter is left alone", 2, 65, 0, 0, {}, 2, 65},
        {"Right without a sideways step is left alone", 2, 39, 3, 0, {}, 2, 39},
        {"Right with the caret at the end", 1, 39, 3, 0, {}, 2, 0},
        {"Right with the whole text selected", 1, 39, 0, 3, {}, 2, 0},
        {"Right with the caret inside the text", 1, 39, 1, 0, {}, 1, 39},
        {"Right when the caret cannot be asked", 1, 39, std::nullopt, std::nullopt, {}, 2, 0},
        {"Left with the caret at the start", 1, 37, 0, 0, {}, 0, 0},
        {"Left with the caret inside the text", 1, 37, 2, 0, {}, 1, 37},
        {"Left without a sideways step is left alone", 2, 37, 0, 0, {}, 2, 37},
        {"Enter skips an invisible field", 0, 13, 0, 0, {1}, 2, 0},
        {"Up skips an invisible first field and wraps", 1, 38, 0, 0, {0}, 4, 0},
        {"Down repeats with the step of the field it lands on", 3, 40, 0, 0, {0}, 1, 0},
        {"Enter skips invisible fields across the end", 3, 13, 0, 0, {4, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r(5, steps);
        r.start(c.from);
        r.box(c.from).text = QStringLiteral("ABC");
        // Set after start, because focusing the field selects its text and would overwrite this
        // caret.
        r.box(c.from).selStart = c.selStart;
        r.box(c.from).selLength = c.selLength;
        for (int h : c.hidden)
            r.box(h).visible = false;
        EXPECT_EQ(r.key(c.key), c.keyAfter);
        EXPECT_EQ(r.ring.Posicion(), c.to);
        // No event for a key that leaves the position where it was.
        EXPECT_EQ(r.cambios, c.to == c.from ? std::vector<int>{} : std::vector<int>{c.to});
        if (c.to != c.from) {
            EXPECT_EQ(r.focusedBox(), c.to);
        }
    }
}

TEST(EnfocarRing, KeyZeroReappliesTheFocusWithoutAnEvent) {
    Ring r(3);
    r.start(1);
    r.box(1).text = QStringLiteral("1234");
    EXPECT_EQ(r.key(0), 0);
    EXPECT_EQ(r.access.focusCalls, 1);
    EXPECT_EQ(r.focusedBox(), 1);
    // Applying the focus again also selects the whole text, here four characters.
    EXPECT_EQ(r.box(1).selLength, 4);
    EXPECT_TRUE(r.cambios.empty());
}

TEST(EnfocarRing, GivesUpWhenNoVisibleFieldIsInReach) {
    Ring r(3);
    r.start(1);
    for (auto& b : r.boxes)
        b->visible = false;
    // The key is consumed although nothing moves, and the old field keeps both its position and
    // its colours.
    EXPECT_EQ(r.key(13), 0);
    EXPECT_EQ(r.access.focusCalls, 0);
    EXPECT_TRUE(r.cambios.empty());
    // Nothing was re-coloured: the field that had the focus still shows it.
    EXPECT_EQ(r.labels[1]->fore, kBlue);

    // The same without a focus to begin with: the key that would focus the first field finds none
    // to show.
    Ring fresh(3);
    for (auto& b : fresh.boxes)
        b->visible = false;
    EXPECT_EQ(fresh.key(65), 0);
    EXPECT_EQ(fresh.access.focusCalls, 0);
    EXPECT_TRUE(fresh.cambios.empty());
}

TEST(EnfocarRing, WalkComesBackToTheOnlyVisibleField) {
    Ring r(2);
    r.start(0);
    // From 0 the walk meets the hidden field 1 and comes back to 0. Having walked, the ring
    // applies the focus again, but the position is the same and no event follows.
    r.box(1).visible = false;
    EXPECT_EQ(r.key(13), 0);
    EXPECT_EQ(r.access.focusCalls, 1);
    EXPECT_EQ(r.focusedBox(), 0);
    EXPECT_TRUE(r.cambios.empty());
}

TEST(EnfocarRing, RingOfOneConsumesMovesButReappliesNothing) {
    Ring r(1);
    r.start(0);
    for (int16_t t : {13, 38, 40})
        EXPECT_EQ(r.key(t), 0);
    // Here the target is the current field from the outset, so the focus is not even applied
    // again, unlike after a walk over hidden fields.
    EXPECT_EQ(r.access.focusCalls, 0);
    EXPECT_TRUE(r.cambios.empty());
    EXPECT_EQ(r.ring.Posicion(), 0);
}

TEST(EnfocarRing, ColoursTheFocusedFieldOnly) {
    Ring r(3);
    r.box(1).text = QStringLiteral("ABCDE");
    // A caret inside the text, to see that focusing moves it to the start before selecting all
    // five characters.
    r.box(1).selStart = 2;
    r.ring.setPosicion(1);
    EXPECT_EQ(r.labels[1]->fore, kBlue);
    EXPECT_EQ(r.box(1).back, kYellow);
    EXPECT_EQ(r.descs[1]->back, kYellow);
    EXPECT_EQ(r.box(1).selStart, 0);
    EXPECT_EQ(r.box(1).selLength, 5);
    for (int i : {0, 2}) {
        EXPECT_EQ(r.labels[i]->fore, kLabelNormal);
        EXPECT_EQ(r.box(i).back, kBackNormal);
        EXPECT_EQ(r.descs[i]->back, kBackNormal);
    }

    // The locked state is read when the focus arrives, so setting it after loading the field is
    // enough.
    r.box(2).locked = true;
    r.key(13);
    EXPECT_EQ(r.box(2).back, kCyan);
    EXPECT_EQ(r.descs[2]->back, kCyan);
    EXPECT_EQ(r.labels[2]->fore, kBlue);
    EXPECT_EQ(r.labels[1]->fore, kLabelNormal);
    EXPECT_EQ(r.box(1).back, kBackNormal);
    EXPECT_EQ(r.descs[1]->back, kBackNormal);

    // Unlocked gives the same yellow as a control that has no Locked at all. Enter from field 2
    // wraps to this one.
    r.box(0).locked = false;
    r.key(13);
    EXPECT_EQ(r.box(0).back, kYellow);
}

TEST(EnfocarRing, FieldWithoutDescriptionIsItsOwnDescription) {
    FakeAccess access;
    Enfocar ring(access, Ring::settings());
    FakeControl label, box;
    ring.CargaCampo(&label, &box);
    ring.BuscaPrimero();
    EXPECT_EQ(ring.DescripcionEnfocada(), &box);
    EXPECT_EQ(box.back, kYellow);
}

TEST(EnfocarRing, StepsFromAVariantArray) {
    FakeAccess access;
    Enfocar ring(access, Ring::settings());
    std::vector<std::unique_ptr<FakeControl>> c;
    for (int i = 0; i < 8; ++i)
        c.push_back(std::make_unique<FakeControl>());
    using trebuc::Variant;
    ring.CargaCampo(c[0].get(), c[1].get(), nullptr,
                    Variant(trebuc::VariantList{Variant(1), Variant(2), Variant(0), Variant(1)}));
    ring.CargaCampo(c[2].get(), c[3].get(), nullptr, Variant("no array"));
    ring.CargaCampo(c[4].get(), c[5].get(), nullptr, Variant(trebuc::VariantList{Variant(3)}));
    ring.CargaCampo(c[6].get(), c[7].get());

    // Has to be given a key again before each call, because a consumed key comes back as 0.
    int16_t t = 40;
    ring.setPosicion(0);
    ring.SaltoFoco(t); // down two
    EXPECT_EQ(ring.Posicion(), 2);
    ring.setPosicion(0);
    t = 39;
    ring.SaltoFoco(t); // right one, the caret at the end of an empty text
    EXPECT_EQ(ring.Posicion(), 1);
    t = 39;
    ring.SaltoFoco(t); // not an array: no sideways step
    EXPECT_EQ(t, 39);
    t = 40;
    ring.SaltoFoco(t);
    EXPECT_EQ(ring.Posicion(), 2);
    // The step of three from position 2 goes below zero and therefore lands on the last field, 3.
    t = 38;
    ring.SaltoFoco(t); // a short array gives the up step only
    EXPECT_EQ(ring.Posicion(), 3);
    t = 40;
    // The array had a single entry, so the down step keeps its default of one.
    ring.setPosicion(2);
    ring.SaltoFoco(t);
    EXPECT_EQ(ring.Posicion(), 3);
}

TEST(EnfocarRing, FirstEmptyFieldSearchesForwardFromTheFocus) {
    struct Case {
        const char* name;
        std::vector<const char*> texts;
        std::vector<int> hidden;
        int from; // -1: nothing focused
        bool found;
        int at;
        std::vector<int> cambios;
    };
    // The focused field itself is examined first, then the following ones, once around the ring.
    // With no focus the search starts at field 0. If that one is empty no change is raised,
    // because the position already read 0.
    const Case cases[] = {
        {"the focused field is empty: it stays", {"1", "", "2", ""}, {}, 1, true, 1, {}},
        {"forward from the focus, not from the first", {"", "1", "2", ""}, {}, 1, true, 3, {3}},
        {"wraps past the end", {"", "1", "2", "3"}, {}, 2, true, 0, {0}},
        {"an invisible empty field is skipped", {"", "1", "2", ""}, {3}, 1, true, 0, {0}},
        {"every field filled: the focus stays", {"1", "2", "3", "4"}, {}, 2, false, 2, {}},
        {"from no focus, an empty first field raises no change", {"", "1", "", "3"}, {}, -1, true, 0, {}},
        {"from no focus, forward from the first", {"1", "2", "", "3"}, {}, -1, true, 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r(4);
        for (int i = 0; i < 4; ++i)
            r.box(i).text = QString::fromLatin1(c.texts[i]);
        for (int h : c.hidden)
            r.box(h).visible = false;
        if (c.from >= 0) r.start(c.from);
        EXPECT_EQ(r.ring.BuscaPrimeroVacio(), c.found);
        EXPECT_EQ(r.ring.Posicion(), c.at);
        EXPECT_EQ(r.cambios, c.cambios);
        // A hit applies the focus even when it is the field that had it; without a hit the focus
        // isn't touched.
        EXPECT_EQ(r.access.focusCalls, c.found ? 1 : 0);
    }
}

TEST(EnfocarRing, FirstEmptyFieldPassesOverBoxesWithoutText) {
    Ring r(3);
    // Unknown is not the same as empty: such a box must not stop the search.
    r.box(0).text = std::nullopt; // cannot tell its text
    r.box(1).text = QStringLiteral("7");
    r.start(0);
    EXPECT_TRUE(r.ring.BuscaPrimeroVacio());
    EXPECT_EQ(r.ring.Posicion(), 2);
}

TEST(EnfocarRing, FirstVisibleField) {
    Ring r(4);
    r.box(0).visible = false;
    r.ring.BuscaPrimero();
    EXPECT_EQ(r.ring.Posicion(), 1);
    EXPECT_EQ(r.focusedBox(), 1);
    EXPECT_EQ(r.cambios, std::vector<int>{1});

    r.start(2);
    for (auto& b : r.boxes)
        b->visible = false;
    // No field can take the focus, so the old one loses it. The handler hears -1, and the label
    // goes back to its normal colour.
    r.ring.BuscaPrimero();
    EXPECT_EQ(r.ring.ControlEnfocado(), nullptr);
    EXPECT_EQ(r.cambios, std::vector<int>{-1});
    EXPECT_EQ(r.labels[2]->fore, kLabelNormal);

    r.cambios.clear();
    r.ring.BuscaPrimero(); // already nothing focused
    EXPECT_TRUE(r.cambios.empty());
}

TEST(EnfocarRing, FocusingByControl) {
    Ring r(4);
    // A field can be reached through its label, its box or its description, and it is the box that
    // gets the focus.
    r.ring.EnfocarEn(r.labels[2].get());
    EXPECT_EQ(r.ring.Posicion(), 2);
    r.ring.setControlEnfocado(r.descs[3].get());
    EXPECT_EQ(r.ring.ControlEnfocado(), &r.box(3));
    EXPECT_EQ(r.cambios, (std::vector<int>{2, 3}));

    r.access.focusCalls = 0;
    r.ring.EnfocarEn(&r.box(3)); // the same field again: focus re-applied, no event
    EXPECT_EQ(r.access.focusCalls, 1);
    EXPECT_EQ(r.cambios.size(), 2u);

    FakeControl stranger;
    r.ring.EnfocarEn(&stranger);
    // A control that belongs to no field takes the focus away and restores the colours, but
    // without an event, unlike BuscaPrimero when it finds nothing.
    EXPECT_EQ(r.ring.ControlEnfocado(), nullptr);
    EXPECT_EQ(r.labels[3]->fore, kLabelNormal);
    EXPECT_EQ(r.box(3).back, kBackNormal);
    EXPECT_EQ(r.cambios.size(), 2u);

    r.box(1).visible = false;
    // Its own field, but invisible: treated like an unknown control.
    r.ring.EnfocarEn(&r.box(1));
    EXPECT_EQ(r.ring.ControlEnfocado(), nullptr);
    r.ring.EnfocarEn(nullptr);
    EXPECT_EQ(r.ring.ControlEnfocado(), nullptr);
    EXPECT_EQ(r.cambios.size(), 2u);
}

TEST(EnfocarRing, SharedLabelFocusesItsFirstField) {
    FakeAccess access;
    Enfocar ring(access, Ring::settings());
    FakeControl label, plate, trailer;
    ring.CargaCampo(&label, &plate);
    ring.CargaCampo(&label, &trailer);
    ring.EnfocarEn(&label);
    // The label belongs to both fields, and the one loaded first wins.
    EXPECT_EQ(ring.ControlEnfocado(), &plate);
}

TEST(EnfocarRing, PositionSetAndRead) {
    Ring r(3);
    r.box(2).visible = false;
    r.ring.setPosicion(2); // no visibility test here
    EXPECT_EQ(r.ring.ControlEnfocado(), &r.box(2));
    r.ring.setPosicion(7);
    EXPECT_EQ(r.ring.ControlEnfocado(), nullptr);
    EXPECT_EQ(r.ring.Posicion(), 0);
    // The position 7 had already left nothing focused and raised -1, so this call raises no second
    // event.
    r.ring.setPosicion(-1);
    EXPECT_EQ(r.cambios, (std::vector<int>{2, -1}));
    EXPECT_EQ(r.labels[2]->fore, kLabelNormal);

    r.start(1);
    r.ring.ResetPosicion();
    EXPECT_EQ(r.ring.ControlEnfocado(), nullptr);
    EXPECT_TRUE(r.cambios.empty());
    EXPECT_EQ(r.labels[1]->fore, kBlue); // a reset only forgets the position
}

TEST(EnfocarRing, ChangeHandlerSeesTheNewPosition) {
    Ring r(3);
    std::vector<QObject*> seen;
    QObject::connect(&r.ring, &Enfocar::Cambio, [&](int16_t ix) {
        // The ring has to be up to date before it raises the event, since a handler may ask it at
        // once.
        EXPECT_EQ(r.ring.Posicion(), ix);
        seen.push_back(r.ring.ControlEnfocado());
    });
    r.ring.BuscaPrimero();
    r.key(13);
    EXPECT_EQ(seen, (std::vector<QObject*>{&r.box(0), &r.box(1)}));
}

TEST(EnfocarRing, KeyboardWindow) {
    Ring r(2);
    FakeControl other;
    EXPECT_EQ(r.ring.hWnd(), nullptr);
    r.ring.sethWnd(&other);
    // The control set here replaces the focused box as the answer, but only while there is a
    // focus.
    EXPECT_EQ(r.ring.hWnd(), nullptr); // nothing focused
    r.start(1);
    EXPECT_EQ(r.ring.hWnd(), &other);
    // Null takes the replacement away, and the focused box answers again.
    r.ring.sethWnd(nullptr);
    EXPECT_EQ(r.ring.hWnd(), &r.box(1));
}

TEST(EnfocarRing, DestroyedControlIsNeverFocused) {
    Ring r(3);
    r.start(0);
    // Really destroys the control. The ring must notice, and the walk passes over its place, from
    // 0 to 2.
    r.boxes[1].reset();
    EXPECT_EQ(r.key(13), 0);
    EXPECT_EQ(r.ring.Posicion(), 2);
}

TEST(EnfocarRing, KeyboardFlagNeedsRoomReserved) {
    struct Case {
        const char* name;
        bool loadParams;
        float lim;
        bool shown;
        bool expected;
    };
    const Case cases[] = {
        {"never prepared", false, 0, true, false},
        {"no room reserved", true, 0, true, false},
        {"negative room", true, -300, true, false},
        {"room reserved, keyboard shown", true, 3000, true, true},
        {"room reserved, keyboard hidden", true, 3000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r(1);
        FakeControl panel;
        if (c.loadParams) r.ring.CargaParams(&panel, c.lim);
        r.ring.setConTeclado(c.shown);
        // The flag reads true only if the keyboard is shown and a positive height was reserved
        // with CargaParams.
        EXPECT_EQ(r.ring.ConTeclado(), c.expected);
    }
}

// Screen 600 px high, keyboard 200 px: its top edge is at 400 px. The panel starts at 300 px.
struct KeyboardRing : Ring {
    KeyboardRing() : Ring(2) {
        panel.top = 300 * kPx;
        box(0).top = 0;
        box(0).height = 20 * kPx;
        box(1).top = 150 * kPx; // bottom at 470 px on screen: under the keyboard
        box(1).height = 20 * kPx;
        // Reserves 200 of the 600 pixels for the keyboard.
        ring.CargaParams(&panel, 200 * kPx);
    }
    float panelPx() const { return panel.top / kPx; }
    FakeControl panel;
};

TEST(EnfocarRing, LowFieldIsRaisedAboveTheKeyboard) {
    KeyboardRing r;
    r.ring.setPosicion(1);
    EXPECT_EQ(r.panelPx(), 300); // keyboard hidden
    r.ring.setConTeclado(true);
    // The field ends 150 + 20 = 170 pixels below the top of the panel, so the panel has to go to
    // 214.
    EXPECT_EQ(r.panelPx(), 400 - 170 - 16); // the field ends 16 px above the keyboard
    r.ring.setPosicion(0);
    // The panel goes back to where it started, not just to where this field would fit.
    EXPECT_EQ(r.panelPx(), 300); // a high field needs no lift
    r.key(13);
    EXPECT_EQ(r.panelPx(), 214);
    r.ring.setConTeclado(false);
    EXPECT_EQ(r.panelPx(), 300);
}

TEST(EnfocarRing, CaptionedContainerAllowsForItsTitle) {
    KeyboardRing r;
    r.panel.caption = QStringLiteral("Pesada");
    r.ring.setPosicion(1);
    r.ring.setConTeclado(true);
    // A caption adds 32 pixels above the contents, so the field ends at 202 and the panel goes to
    // 182.
    EXPECT_EQ(r.panelPx(), 400 - (32 + 170) - 16);
}

TEST(EnfocarRing, LiftStartsOnlyWithinTheMargin) {
    // The field's bottom at 400 - 16 px exactly still fits; one twip lower it does not.
    for (float extra : {0.0f, 1.0f}) {
        SCOPED_TRACE(extra);
        KeyboardRing r;
        // The field then ends 64 + 20 pixels into a panel at 300, which is 384, just the limit.
        r.box(1).top = (400 - 16 - 300 - 20) * kPx + extra;
        r.ring.setPosicion(1);
        r.ring.setConTeclado(true);
        // With one twip more the panel goes from 4500 to 4499 twips: 384 pixels are 5760, less 961
        // for the top and 300 for the height.
        EXPECT_EQ(r.panel.top, extra == 0 ? 300 * kPx : (400 - 16) * kPx - (r.box(1).top + r.box(1).height));
    }
}

TEST(EnfocarRing, HidingTheKeyboardLowersThePanelEvenWithNoFocus) {
    KeyboardRing r;
    r.ring.setPosicion(1);
    r.ring.setConTeclado(true);
    ASSERT_EQ(r.panelPx(), 214);
    // Forgets the focused field while the panel is still raised. The starting height must
    // therefore be kept with the panel, independently of any field.
    r.ring.ResetPosicion();
    r.ring.setConTeclado(false);
    EXPECT_EQ(r.panelPx(), 300);
}

} // namespace
