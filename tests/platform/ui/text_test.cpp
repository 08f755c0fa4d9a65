// Texts: typing one UTF-16 unit at a time, and alignment names from scene files.

#include "platform/ui/utf16.h"
#include "tests/platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

// Each message goes through utf8ToUtf16 and back through appendUtf16, so the stored text must
// match the source byte for byte. The tractor message is 8 UTF-8 bytes but 6 units, since the
// tractor alone takes two.
TEST(UiText, TypingUnitByUnitRebuildsTheMessage) {
    const char* messages[] = {
        "Dig the rocks and load them into the dumper",
        "Größe und Straße",      // two-byte sequences
        "道路工事",              // three-byte sequences
        "Go \xF0\x9F\x9A\x9C!",  // a tractor outside the 16-bit range: a surrogate pair
        "",
    };
    Engine engine;
    Text& text = engine.createObject("Objective").addComponent<Text>();
    for (const char* m : messages) {
        // One component serves all the messages, so the previous one has to be cleared first. For
        // the empty message the loop below adds nothing and the text stays empty.
        text.setText("");
        for (char16_t unit : utf8ToUtf16(m)) text.appendUtf16(unit);
        EXPECT_EQ(text.text(), m);
    }
}

TEST(UiText, HalfACharacterIsNeverShown) {
    Engine engine;
    Text& text = engine.createObject("Objective").addComponent<Text>();
    const std::u16string pair = utf8ToUtf16("\xF0\x9F\x9A\x9C");
    // Fatal on failure, because pair[0] and pair[1] are indexed below. U+1F69C splits into the
    // high half D83D and the low half DE9C.
    ASSERT_EQ(pair.size(), 2u);
    text.setText("Go ");
    text.appendUtf16(pair[0]);
    EXPECT_EQ(text.text(), "Go ") << "the high half waits for its partner";
    text.appendUtf16(pair[1]);
    EXPECT_EQ(text.text(), "Go \xF0\x9F\x9A\x9C");

    // EF BF BD is U+FFFD in UTF-8. In the last row the second high half turns the first into a
    // replacement character, then pairs normally with the low half. The first literal is split
    // because "a" would otherwise be read as another hex digit of \xBD.
    const struct {
        std::u16string units;
        std::string shown;
    } broken[] = {
        {{pair[0], u'a'},
         "\xEF\xBF\xBD"
         "a"},                        // unpaired high, then a letter
        {{pair[1]}, "\xEF\xBF\xBD"},  // a low half alone
        {{pair[0], pair[0], pair[1]}, "\xEF\xBF\xBD\xF0\x9F\x9A\x9C"},
    };
    for (const auto& b : broken) {
        text.setText("");
        for (char16_t u : b.units) text.appendUtf16(u);
        EXPECT_EQ(text.text(), b.shown);
    }
    text.setText("");
    text.appendUtf16(pair[0]);
    text.append("!");
    EXPECT_EQ(text.text(), "\xEF\xBF\xBD!") << "plain appends settle a waiting half first";
}

TEST(UiText, MalformedUtf8BecomesReplacementCharacters) {
    // Each rejected byte gives its own U+FFFD, and decoding resumes at the next byte, so "("
    // survives after a lone C3. C0 can never start a sequence, and A0 may not follow ED, which
    // leaves the bytes after them stray as well.
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},                            // never a UTF-8 byte
        {"\xC3", u"\uFFFD"},                      // truncated sequence
        {"\xC3(", u"\uFFFD("},                    // bad continuation
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.in), c.out);
}

TEST(UiText, AlignmentAndFillMethodComeByName) {
    Engine engine;
    Object& o = engine.createObject("Label");
    Text& text = o.addComponent<Text>();
    Image& image = o.addComponent<Image>();
    const FieldInfo* align = Text::type().field("alignment");
    const FieldInfo* fill = Image::type().field("fillMethod");
    // Both pointers are dereferenced below, so an unregistered field name must stop the test here.
    ASSERT_TRUE(align && fill);
    std::string error;
    ASSERT_TRUE(align->set(text, Value("LowerRight"), error)) << error;
    EXPECT_EQ(text.alignment, TextAlignment::LowerRight);
    EXPECT_EQ(align->get(text).toString(), "\"LowerRight\"");
    ASSERT_TRUE(fill->set(image, Value("Radial360"), error)) << error;
    EXPECT_EQ(image.fillMethod, FillMethod::Radial360);

    // The names use the spelling "Center", so "Centre" is refused. The message must quote the
    // rejected value as well as list the accepted names.
    EXPECT_FALSE(align->set(text, Value("Centre"), error));
    EXPECT_NE(error.find("\"Centre\""), std::string::npos) << error;
    EXPECT_NE(error.find("MiddleCenter"), std::string::npos) << "the message lists the names";
    // Emptied so that the next search can only match text from the fillMethod failure.
    error.clear();
    EXPECT_FALSE(fill->set(image, Value("Diagonal"), error));
    EXPECT_NE(error.find("\"Diagonal\""), std::string::npos) << error;
    EXPECT_EQ(text.alignment, TextAlignment::LowerRight) << "a bad value changes nothing";
}

}  // namespace
}  // namespace rc::test
