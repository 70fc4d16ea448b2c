/*
 * Feeds hand-built SDL events to WindowEvents::handle and checks what arrives in the static state
 * of Input and Application: pointer events, back presses, editing keys, text, focus and the quit
 * request. The tests open no window, so the drawable size has to be set by hand before a finger
 * event can be turned into pixels. Reading through the take functions also empties the queue, so
 * each check sees what came since the previous take.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowEvents.h"

namespace glintmoor {
namespace {

using Kind = Input::PointerEvent::Kind;

// SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards from the
// top.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in, so the handler has to recognise keys by it and not by the
// keycode. A nonzero repeat marks the events SDL sends while a key is held.
SDL_Event key(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Input and Application outlive a test, so they are reset on both sides of it: before, against
// whatever ran earlier, and after, for whatever runs next.
class WindowEventsTest : public ::testing::Test {
protected:
    WindowEventsTest() {
        Input::reset();
        Application::reset();
        events.setDrawableSize(450, 800);
    }
    ~WindowEventsTest() override {
        Input::reset();
        Application::reset();
    }
    WindowEvents events;
};

TEST_F(WindowEventsTest, TheFirstFingerDownIsFollowedInPixelsFromTheBottomLeft) {
    events.handle(finger(SDL_FINGERDOWN, 7, 0.0f, 0.0f));
    // A second finger is ignored until the first lifts, its up included.
    events.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    events.handle(finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f));
    events.handle(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    events.handle(finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    events.handle(finger(SDL_FINGERUP, 7, 1.0f, 1.0f));
    // Once it has, the next finger down is followed.
    events.handle(finger(SDL_FINGERDOWN, 8, 0.2f, 0.5f));

    const std::vector<Input::PointerEvent> got = Input::takePointerEvents();
    struct Want {
        Kind kind;
        glm::vec2 position;
    };
    // Seven events leave four. On 450 by 800 pixels the move to (0.5, 0.25) gives x = 0.5 * 450 =
    // 225 and y = (1 - 0.25) * 800 = 600, since y is flipped to count from the bottom.
    const std::vector<Want> want = {{Kind::Down, {0.0f, 800.0f}},
                                    {Kind::Move, {225.0f, 600.0f}},
                                    {Kind::Up, {450.0f, 0.0f}},
                                    {Kind::Down, {90.0f, 400.0f}}};
    // This has to stop the test on a mismatch, because the loop indexes both lists by the size of
    // one.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_FLOAT_EQ(got[i].position.x, want[i].position.x);
        EXPECT_FLOAT_EQ(got[i].position.y, want[i].position.y);
    }
}

TEST_F(WindowEventsTest, MouseEventsDoNotMoveThePointer) {
    events.handle(plain(SDL_MOUSEBUTTONDOWN));
    events.handle(plain(SDL_MOUSEMOTION));
    events.handle(plain(SDL_MOUSEBUTTONUP));
    EXPECT_FALSE(Input::hasQueuedPointerEvents());
}

TEST_F(WindowEventsTest, EscapeAndTheAndroidBackKeyAreOneBackPressEach) {
    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        SCOPED_TRACE(code);
        events.handle(key(code));
        EXPECT_TRUE(Input::takeQueuedBackKey());
        events.handle(key(code, 1));
        EXPECT_FALSE(Input::takeQueuedBackKey()) << "a held key is not pressed again";
    }
    // An ordinary key is no back press.
    events.handle(key(SDL_SCANCODE_A));
    EXPECT_FALSE(Input::takeQueuedBackKey());
}

TEST_F(WindowEventsTest, EditingKeysReachOnlyAFieldThatHasTheKeyboard) {
    const std::vector<std::pair<SDL_Scancode, Input::EditKey>> keys = {
        {SDL_SCANCODE_BACKSPACE, Input::EditKey::Backspace},
        {SDL_SCANCODE_DELETE, Input::EditKey::Delete},
        {SDL_SCANCODE_LEFT, Input::EditKey::Left},
        {SDL_SCANCODE_RIGHT, Input::EditKey::Right},
        {SDL_SCANCODE_HOME, Input::EditKey::Home},
        {SDL_SCANCODE_END, Input::EditKey::End},
        {SDL_SCANCODE_RETURN, Input::EditKey::Enter},
        {SDL_SCANCODE_KP_ENTER, Input::EditKey::Enter},
    };
    for (const auto& [code, edit] : keys) {
        events.handle(key(code));
    }
    // Keys pressed while no field wants text are dropped, not kept for the field that asks next.
    EXPECT_TRUE(Input::takeEditKeys().empty());

    Input::setTextInputWanted(true);
    std::vector<Input::EditKey> want;
    for (const auto& [code, edit] : keys) {
        events.handle(key(code));
        want.push_back(edit);
    }
    // Held, a key repeats: holding Backspace goes on deleting.
    events.handle(key(SDL_SCANCODE_BACKSPACE, 1));
    want.push_back(Input::EditKey::Backspace);
    // A letter key adds nothing here; characters arrive as SDL_TEXTINPUT events instead.
    events.handle(key(SDL_SCANCODE_A));
    EXPECT_EQ(Input::takeEditKeys(), want);
}

TEST_F(WindowEventsTest, CommittedTextQueuesAndCompositionReplaces) {
    SDL_Event text = plain(SDL_TEXTINPUT);
    // The text is UTF-8 in a small fixed array inside the event, so a literal copied here must fit
    // with its terminator.
    std::strcpy(text.text.text, "h\xC3\xA9");
    events.handle(text);
    std::strcpy(text.text.text, "\xE4\xBD\xA0");
    events.handle(text);
    // Both commits are taken at once, joined in the order they came.
    EXPECT_EQ(Input::takeText(), "h\xC3\xA9\xE4\xBD\xA0");

    SDL_Event edit = plain(SDL_TEXTEDITING);
    std::strcpy(edit.edit.text, "ni");
    events.handle(edit);
    std::strcpy(edit.edit.text, "nih");
    events.handle(edit);
    // Each editing event carries the whole composition so far, so appending would wrongly give
    // "ninih".
    EXPECT_EQ(Input::composition(), "nih");
}

TEST_F(WindowEventsTest, FocusFollowsTheWindowAndTheAppGoingToTheBackground) {
    std::vector<bool> heard;
    Application::addFocusListener([&heard](bool focused) { heard.push_back(focused); });
    events.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    events.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Focus was regained just above, so going to the background is heard as a change of its own.
    events.handle(plain(SDL_APP_WILLENTERBACKGROUND));
    EXPECT_FALSE(Application::hasFocus());
    events.handle(plain(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true}));
}

TEST_F(WindowEventsTest, QuitAsksTheApplicationToQuitAndResizesAskForTheNewSize) {
    // The result tells the caller whether to fetch the drawable size again, not whether to keep
    // running; quitting is reported through Application.
    EXPECT_FALSE(events.handle(plain(SDL_QUIT)));
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(events.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)));
    EXPECT_TRUE(events.handle(windowEvent(SDL_WINDOWEVENT_RESIZED)));
    EXPECT_FALSE(events.handle(windowEvent(SDL_WINDOWEVENT_MOVED)));

    // The new size applies from the next event: the centre is now (450, 800), where the old size
    // would give (225, 400).
    events.setDrawableSize(900, 1600);
    events.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    const auto got = Input::takePointerEvents();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].position, glm::vec2(450.0f, 800.0f));
}

}  // namespace
}  // namespace glintmoor
