/*
 * Edits one line of UTF-8 text with a caret counted in characters, converting to byte offsets only
 * when the string is cut or extended. While focused, update() takes typed text and editing keys
 * from Input; text passes through filter() before it reaches text_. Changes to the text run
 * changed(), and refreshShown() then copies the result, plus any unfinished composition, to the
 * Text components. activate() and deactivate() switch the keyboard request along with the focus.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"

namespace glintmoor {
namespace {

constexpr float kBlinkPeriod = 1.06f;

// UTF-8 continuation bytes have the top bits 10; any other byte starts a character.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t countCharacters(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) {
        n += isContinuation(c) ? 0 : 1;
    }
    return n;
}

// In "aé" character 1 starts at byte 1, and character 2, the end, gives 3 because é takes two
// bytes. An index past the end gives the size.
std::size_t byteOf(const std::string& s, std::size_t character) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!isContinuation(s[i])) {
            if (seen == character) {
                return i;
            }
            ++seen;
        }
    }
    return s.size();
}

// The characters of a UTF-8 string, each as its own bytes.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (char c : s) {
        // The empty check gives a stray leading continuation byte an entry of its own, so back()
        // is valid.
        if (out.empty() || !isContinuation(c)) {
            out.emplace_back();
        }
        out.back().push_back(c);
    }
    return out;
}

}  // namespace

void InputField::setText(const std::string& value) {
    std::string kept = filter(
        value, characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : std::string::npos,
        true, false);
    // The caret moves to the end even if the text is unchanged; onValueChanged runs only when it
    // differs.
    caret_ = countCharacters(kept);
    if (kept != text_) {
        text_ = kept;
        changed();
    }
    refreshShown();
}

std::string InputField::filter(const std::string& typed, std::size_t room, bool atStart,
                               bool hasMinus) const {
    std::string out;
    std::size_t taken = 0;
    for (const std::string& ch : characters(typed)) {
        // Only accepted characters use up room: for an integer field with room 2, "1a2b3" gives
        // "12".
        if (taken >= room) {
            break;
        }
        auto c = static_cast<unsigned char>(ch[0]);
        bool ok = false;
        switch (contentType) {
            case ContentType::Standard:
                // Drops control characters such as newlines; lead bytes of multi-byte characters
                // are above 0x7F and pass.
                ok = c >= 0x20 && c != 0x7F;
                break;
            case ContentType::IntegerNumber:
                // A minus sign only in front, and only once.
                ok = (c >= '0' && c <= '9') || (c == '-' && !hasMinus && atStart && out.empty());
                hasMinus = hasMinus || c == '-';
                break;
            case ContentType::Alphanumeric:
                ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                break;
        }
        if (ok) {
            out += ch;
            ++taken;
        }
    }
    return out;
}

void InputField::insert(const std::string& typed) {
    std::size_t room = std::string::npos;
    if (characterLimit > 0) {
        std::size_t have = countCharacters(text_);
        std::size_t limit = static_cast<std::size_t>(characterLimit);
        // Limit 5 with 3 characters leaves room for 2. Text already over the limit gets 0, as the
        // unsigned subtraction would wrap.
        room = have >= limit ? 0 : limit - have;
    }
    std::string kept = filter(typed, room, caret_ == 0, text_.find('-') != std::string::npos);
    if (kept.empty()) {
        return;
    }
    text_.insert(byteOf(text_, caret_), kept);
    caret_ += countCharacters(kept);
    changed();
}

// Restarting the blink shows the caret right after an edit. Handlers run before refreshShown(), so
// they should read text(), not the Text component.
void InputField::changed() {
    blinkStart_ = Time::realtimeSinceStartup();
    onValueChanged.invoke();
}

void InputField::activate() {
    if (focused_ || !isActiveAndEnabled()) {
        return;
    }
    focused_ = true;
    caret_ = countCharacters(text_);
    blinkStart_ = Time::realtimeSinceStartup();
    // Whatever was typed before the field had the keyboard was meant for nobody.
    Input::takeText();
    Input::takeEditKeys();
    Input::setTextInputWanted(true);
    refreshShown();
}

void InputField::deactivate() {
    if (!focused_) {
        return;
    }
    // Cleared before onEndEdit runs, so a handler that calls deactivate() again returns at once.
    focused_ = false;
    Input::setTextInputWanted(false);
    refreshShown();
    onEndEdit.invoke();
}

bool InputField::caretVisible() const {
    if (!focused_) {
        return false;
    }
    float t = Time::realtimeSinceStartup() - blinkStart_;
    // Visible for the first half of each period, 0.53 of 1.06, counted from blinkStart_.
    return std::fmod(t, kBlinkPeriod) < kBlinkPeriod * 0.5f;
}

std::size_t InputField::caretInShown() const {
    // The composition is shown in front of the caret: caret 3 with 2 composing characters gives 5.
    return caret_ + countCharacters(Input::composition());
}

void InputField::start() {
    caret_ = countCharacters(text_);
    refreshShown();
}

void InputField::update() {
    if (!focused_) {
        return;
    }
    std::string typed = Input::takeText();
    if (!typed.empty()) {
        insert(typed);
    }
    for (Input::EditKey key : Input::takeEditKeys()) {
        std::size_t count = countCharacters(text_);
        switch (key) {
            case Input::EditKey::Backspace:
                if (caret_ > 0) {
                    // Erases all bytes of the character before the caret, so a multi-byte one is
                    // never split.
                    std::size_t from = byteOf(text_, caret_ - 1);
                    text_.erase(from, byteOf(text_, caret_) - from);
                    --caret_;
                    changed();
                }
                break;
            case Input::EditKey::Delete:
                if (caret_ < count) {
                    std::size_t from = byteOf(text_, caret_);
                    text_.erase(from, byteOf(text_, caret_ + 1) - from);
                    changed();
                }
                break;
            case Input::EditKey::Left:
                caret_ = caret_ > 0 ? caret_ - 1 : 0;
                blinkStart_ = Time::realtimeSinceStartup();
                break;
            case Input::EditKey::Right:
                caret_ = std::min(count, caret_ + 1);
                blinkStart_ = Time::realtimeSinceStartup();
                break;
            case Input::EditKey::Home:
                caret_ = 0;
                break;
            case Input::EditKey::End:
                caret_ = count;
                break;
            case Input::EditKey::Enter:
                // deactivate() has already refreshed the display; keys queued after Enter are
                // dropped.
                deactivate();
                return;
        }
        // An onValueChanged handler may have ended the edit, in which case the remaining keys no
        // longer apply.
        if (!focused_) {
            return;
        }
    }
    refreshShown();
}

void InputField::onDisable() {
    // Disabling a focused field ends its edit, onEndEdit included.
    deactivate();
}

void InputField::refreshShown() {
    std::string shown = text_;
    if (focused_) {
        // The composition goes only into the shown copy, so it neither counts towards the limit
        // nor triggers onValueChanged.
        shown.insert(byteOf(shown, caret_), Input::composition());
    }
    if (Text* t = textComponent.get()) {
        t->text = shown;
    }
    if (Text* p = placeholder.get()) {
        // Tests the shown text, so the placeholder also hides while a composition is the only
        // content.
        p->setEnabled(shown.empty());
    }
}

}  // namespace glintmoor
