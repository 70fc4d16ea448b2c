#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ActionList.h"

namespace glintmoor {

class Text;
class UiTypes;

// A one-line text entry: a tap focuses it and brings up the keyboard; typed text, the editing
// keys and the input method's composition go in at a caret; Enter or a tap elsewhere ends it.
class InputField : public Component {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric };

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0;  // in characters; 0 for none
    ContentType contentType = ContentType::Standard;
    ActionList onValueChanged;
    ActionList onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (filtered and cut to the limit); the caret goes to the end.
    void setText(const std::string& text);

    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();
    // The caret, in characters from the start.
    std::size_t caret() const { return caret_; }
    // Whether the blinking caret shows now.
    bool caretVisible() const;
    // The caret index within what textComponent shows (the composition sits at the caret).
    std::size_t caretInShown() const;

    void start() override;
    void update() override;
    void onDisable() override;

private:
    friend class UiTypes;
    // What of `typed` the content type allows, at most `roomInCharacters` characters; a minus
    // sign goes only at the start of a number that has none.
    std::string filter(const std::string& typed, std::size_t roomInCharacters, bool atStart,
                       bool hasMinus) const;
    void insert(const std::string& typed);
    void changed();
    void refreshShown();

    std::string text_;
    std::size_t caret_ = 0;
    bool focused_ = false;
    float blinkStart_ = 0.0f;
};

}  // namespace glintmoor
