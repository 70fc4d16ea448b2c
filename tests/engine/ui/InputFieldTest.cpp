/*
 * Drives a text field through the platform input queue and checks its text, caret, focus and
 * events. Taps, text and edit keys are queued first and take effect when the engine runs a frame,
 * so the helpers queue and then step once. The fixture builds a canvas holding one field with a
 * text and a placeholder child, and listeners record the field's text at every change and at the
 * end of editing. Tests compare those two records with the expected sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace glintmoor {
namespace {

using Key = Input::EditKey;

class InputFieldTest : public ::testing::Test {
protected:
    // The engine is a member, so it already exists when this body creates objects. Input and
    // Screen are static state shared between tests, which is why both are set here before anything
    // is built.
    InputFieldTest() {
        Input::reset();
        Screen::setSize(1080, 1920);
        GameObject* c = GameObject::create("Canvas");
        c->addComponent<Canvas>();
        GameObject* o = GameObject::create("Field", &c->transform());
        auto* rt = o->addComponent<RectTransform>();
        // Anchoring to the bottom-left corner at 1080x1920, where the canvas scale is 1, makes the
        // field cover x 0 to 600 and y 0 to 120. The tap at (100, 60) lands inside and (900, 1500)
        // outside.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {600, 120};
        o->addComponent<Image>();
        shown = GameObject::create("Text", &o->transform())->addComponent<Text>();
        hint = GameObject::create("Placeholder", &o->transform())->addComponent<Text>();
        field = o->addComponent<InputField>();
        field->textComponent = shown;
        field->placeholder = hint;
        field->onValueChanged.addListener([this] { values.push_back(field->text()); });
        field->onEndEdit.addListener([this] { ended.push_back(field->text()); });
        // The returned service is not needed; the call is there so the engine has a router to
        // deliver taps to the field.
        engine.service<InputRouter>();
        engine.runFrames(1);
    }
    ~InputFieldTest() override { Screen::resetSize(); }

    void tap(glm::vec2 p) {
        Input::queuePointerDown(p);
        Input::queuePointerUp(p);
        engine.runFrames(1);
    }
    // Text and keys queued together are handled in one frame, with the text inserted before the
    // keys act.
    void type(const std::string& text, std::vector<Key> keys = {}) {
        Input::queueText(text);
        for (Key k : keys) {
            Input::queueEditKey(k);
        }
        engine.runFrames(1);
    }

    Engine engine;
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> values;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, ATapFocusesAndTypingEditsAtTheCaret) {
    type("ignored");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());

    tap({100, 60});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputWanted());
    type("你好ab");
    EXPECT_EQ(field->text(), "你好ab");
    EXPECT_EQ(field->caret(), 4u) << "characters, not bytes";
    EXPECT_EQ(shown->text, "你好ab");
    EXPECT_FALSE(hint->enabled());

    // From caret 4, two steps left give 2, and Backspace removes the character before it, leaving
    // the caret at 1.
    type("", {Key::Left, Key::Left, Key::Backspace});
    EXPECT_EQ(field->text(), "你ab");
    // The new character goes in at caret 1, giving "你世ab"; Home and Delete then drop the first
    // character, and End puts the caret at 3.
    type("世", {Key::Home, Key::Delete, Key::End});
    EXPECT_EQ(field->text(), "世ab");
    EXPECT_EQ(field->caret(), 3u);

    Input::setComposition("zh");
    type("", {Key::Home});
    EXPECT_EQ(shown->text, "zh世ab") << "the composition shows at the caret";
    EXPECT_EQ(field->text(), "世ab");
    Input::setComposition("");

    type("", {Key::Enter});
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputWanted());
    EXPECT_EQ(ended, (std::vector<std::string>{"世ab"}));
    // Neither the text typed without focus nor the composition shows up here, as neither changed
    // the field's text.
    EXPECT_EQ(values, (std::vector<std::string>{"你好ab", "你ab", "你世ab", "世ab"}));
}

TEST_F(InputFieldTest, TheLimitCountsCharactersAndTheContentTypeFilters) {
    struct Case {
        InputField::ContentType type;
        int limit;
        std::string typed;
        std::string kept;
    };
    // A limit of 0 means no limit. Standard drops the newline and tab, and IntegerNumber keeps a
    // minus sign at the front but drops the later one, the letter and the point: "-1a2-3.5"
    // becomes "-1235".
    const Case cases[] = {
        {InputField::ContentType::Standard, 3, "你好世界", "你好世"},
        {InputField::ContentType::Standard, 0, "a\nb\tc", "abc"},
        {InputField::ContentType::IntegerNumber, 0, "-1a2-3.5", "-1235"},
        {InputField::ContentType::IntegerNumber, 2, "9876", "98"},
        {InputField::ContentType::Alphanumeric, 0, "ab c_1你2", "abc12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->setText("");
        field->activate();
        type(c.typed);
        EXPECT_EQ(field->text(), c.kept);
        field->deactivate();
    }
    field->characterLimit = 2;
    field->contentType = InputField::ContentType::Standard;
    // setText obeys the limit too, without focus. The é takes two bytes in UTF-8, so "hé" is two
    // characters but three bytes.
    field->setText("héllo");
    EXPECT_EQ(field->text(), "hé");
}

TEST_F(InputFieldTest, ATapElsewhereEndsEditingAndTheCaretBlinksOnRealTime) {
    tap({100, 60});
    type("42");
    bool seenOn = false;
    bool seenOff = false;
    engine.setTimeScale(0.0f);  // a paused game still blinks
    for (int i = 0; i < 80; ++i) {
        engine.runFrames(1);
        (field->caretVisible() ? seenOn : seenOff) = true;
    }
    EXPECT_TRUE(seenOn);
    EXPECT_TRUE(seenOff);
    tap({900, 1500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"42"}));
}

}  // namespace
}  // namespace glintmoor
