/*
 * Checks the lenient XML code from the bottom up: the TinyXmlReader that steps through text tag by
 * tag, the XML functions that build XMLTag trees from text or resource files, and the operations
 * on finished trees and their attributes. Most tree tests take their input through ParseOne, so a
 * fault in parsing shows up in the XMLTag tests as well. Parents own their children through
 * unique_ptr, and the raw pointers that lookups return are borrowed, so the root has to stay alive
 * while they are used. Many expectations pin down behaviour that strict XML would not allow, and
 * changing one of them changes what existing data files mean.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/TinyXmlReader.h"
#include "data/XML.h"
#include "data/XMLAttribute.h"
#include "data/XMLTag.h"
#include "platform/core/Log.h"
#include "platform/services/Resources.h"

using namespace XMLParse;

namespace {

// Flattens borrowed lookup results to names so that order and count can be compared in one
// expectation. A missing name becomes "(null)", which keeps it distinct from an empty one.
std::vector<std::string> Names(const std::vector<XMLTag*>& tags) {
    std::vector<std::string> names;
    for (const XMLTag* tag : tags)
        names.push_back(tag->name.value_or("(null)"));
    return names;
}

std::vector<std::string> ChildNames(const XMLTag& tag) {
    std::vector<std::string> names;
    for (const auto& child : tag.insideTags)
        names.push_back(child->name.value_or("(null)"));
    return names;
}

// The ASSERT macros return void and cannot be used in a function with a result, so a wrong count
// is recorded as a failure and an empty tag is returned. Callers therefore never receive a null
// pointer.
std::unique_ptr<XMLTag> ParseOne(const std::string& text) {
    std::vector<std::unique_ptr<XMLTag>> list = XML::parseXmlList(text);
    if (list.size() != 1) {
        ADD_FAILURE() << "expected one top-level element in " << text << ", got " << list.size();
        return std::make_unique<XMLTag>();
    }
    return std::move(list.front());
}

}  // namespace

TEST(TinyXmlReader, ReadsOpeningClosingAndSelfClosingTags) {
    // Each Read takes one tag, and for an opening tag also the trimmed text up to the next "<".
    // Here that gives three tags: the opening a with content "x", the closing a, and the
    // self-closing b.
    TinyXmlReader reader("<a k=\"1\"> x </a><b />");
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.tagName, "a");
    EXPECT_TRUE(reader.isOpeningTag);
    EXPECT_FALSE(reader.isShortTag);
    EXPECT_EQ(reader.content, "x");
    ASSERT_EQ(reader.attributes.size(), 1u);
    // The quotes are part of the stored value, so this value has three characters.
    EXPECT_EQ(reader.attributes[0].value, "\"1\"");

    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.tagName, "a");
    EXPECT_FALSE(reader.isOpeningTag);
    EXPECT_EQ(reader.content, "x");  // a closing tag leaves the content alone
    EXPECT_TRUE(reader.attributes.empty());

    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.tagName, "b");
    // Neither a closing nor a self-closing tag counts as opening; isShortTag is what tells the two
    // apart.
    EXPECT_FALSE(reader.isOpeningTag);
    EXPECT_TRUE(reader.isShortTag);
    EXPECT_FALSE(reader.Read());
    // A reader at its end stays there, so asking once more is harmless and gives false again.
    EXPECT_FALSE(reader.Read());
}

// The argument names the element being read. False means that element is over: the first Read("x")
// meets the opening x and goes on, the second meets its closing tag and stops. A self-closing x
// stops at once, and a tag with another name does not stop it.
TEST(TinyXmlReader, ReadWithEndingTagStopsAtThatClosingOrSelfClosingTag) {
    TinyXmlReader closing("<x></x>");
    EXPECT_TRUE(closing.Read("x"));
    EXPECT_FALSE(closing.Read("x"));
    TinyXmlReader shortTag("<x />");
    EXPECT_FALSE(shortTag.Read("x"));
    TinyXmlReader other("<y />");
    EXPECT_TRUE(other.Read("x"));
}

TEST(TinyXmlReader, IncompleteMarkupEndsTheReading) {
    // "<" without ">", and an opening tag with no later "<".
    for (const char* text : {"<", "<a", "abc <a k=1", "<a>text", "<a>", "<!", "<?xml"}) {
        TinyXmlReader reader(text);
        EXPECT_FALSE(reader.Read()) << text;
        EXPECT_FALSE(reader.Read()) << text;
    }
}

TEST(TinyXmlReader, OnlyTheSpaceCharacterEndsAName) {
    // The tab does not split the name, so the attribute text becomes part of it and no attribute
    // is found. The closing tag repeats the same odd name.
    TinyXmlReader tab("<a\tk=1>v</a\tk=1>");
    ASSERT_TRUE(tab.Read());
    EXPECT_EQ(tab.tagName, "a\tk=1");
    EXPECT_TRUE(tab.attributes.empty());
    TinyXmlReader space("<a >v</a>");
    ASSERT_TRUE(space.Read());
    EXPECT_EQ(space.tagName, "a");
    EXPECT_TRUE(space.attributes.empty());
}

// Each piece is cut at its first "=" or ":", so j:2 gives j and 2, while q=a:b keeps a:b whole. A
// piece with neither has a null value. The double space after flag yields an extra attribute with
// an empty name, which is why six are expected from five written ones.
TEST(TinyXmlReader, ProcessAttributesSplitsAtEverySpace) {
    TinyXmlReader reader("");
    EXPECT_TRUE(reader.processAttributes(" k=1 j:2 flag  m=\"x=y\" q=a:b /"));
    ASSERT_EQ(reader.attributes.size(), 6u);
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> expected =
        {{"k", "1"},         {"j", "2"},       {"flag", std::nullopt},
         {"", std::nullopt}, {"m", "\"x=y\""}, {"q", "a:b"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reader.attributes[i].name, expected[i].first) << i;
        EXPECT_EQ(reader.attributes[i].value, expected[i].second) << i;
    }

    TinyXmlReader notLast("");
    // The result says whether the slash came last, which marks a self-closing tag. An earlier
    // slash gives false and is not stored as an attribute either.
    EXPECT_FALSE(notLast.processAttributes("/ k=1"));
    EXPECT_EQ(notLast.attributes.size(), 1u);
    TinyXmlReader blank("");
    EXPECT_FALSE(blank.processAttributes(" \t "));
    EXPECT_TRUE(blank.attributes.empty());
}

TEST(TinyXmlReader, TrimRemovesUnicodeSpaceButNotOtherText) {
    EXPECT_EQ(TinyXmlReader::Trim(" \t\r\n x y \n"), "x y");
    // Multi-byte spaces are removed as whole sequences at both ends, while the other three-byte
    // character between them is kept.
    EXPECT_EQ(TinyXmlReader::Trim("\xE3\x80\x80\xC2\xA0\xE6\x96\x87\xE3\x80\x80"), "\xE6\x96\x87");
    EXPECT_EQ(TinyXmlReader::Trim("\xE2\x80\x8B"), "\xE2\x80\x8B");  // zero width is no space
    // These are the first two bytes of the three-byte space used above; without the third they
    // must not be taken for it.
    EXPECT_EQ(TinyXmlReader::Trim("\xE3\x80"), "\xE3\x80");          // a cut sequence stays
    EXPECT_EQ(TinyXmlReader::Trim(""), "");
}

TEST(XML, SingleElementHasItsContentAndNoChildren) {
    // With exactly one top-level element the path is not used: the result is that element, named
    // "a" and not "sample".
    std::unique_ptr<XMLTag> a = XML::parseXmlTextTag("<a>1</a>", "data/sample");
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(a->content, "1");
    EXPECT_TRUE(a->insideTags.empty());
    EXPECT_EQ(a->parent, nullptr);
}

TEST(XML, DeclarationAndCommentLeaveNoTrace) {
    // The comment body holds two ">" characters before its real end. ParseOne insists on a single
    // top-level element, so anything left over as a tag from the declaration or the comment would
    // fail there.
    std::unique_ptr<XMLTag> r = ParseOne(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- a comment -> with > signs -->\n"
        "<r><i> 5 </i></r>");
    EXPECT_EQ(r->name, "r");
    ASSERT_EQ(ChildNames(*r), std::vector<std::string>{"i"});
    EXPECT_EQ(r->insideTags[0]->content, "5");
    EXPECT_EQ(r->insideTags[0]->parent, r.get());
}

TEST(XML, SelfClosingNeedsASpaceBeforeTheSlash) {
    std::unique_ptr<XMLTag> r = ParseOne("<r><e k=\"v\" /><f>1</f></r>");
    ASSERT_EQ(ChildNames(*r), (std::vector<std::string>{"e", "f"}));
    EXPECT_EQ(r->insideTags[0]->attributeValue("k"), "\"v\"");
    EXPECT_EQ(r->insideTags[0]->attributeValue("k")->size(), 3u);

    // "e/" is an opening tag that takes the rest of the text as its descendants.
    std::unique_ptr<XMLTag> swallowed = ParseOne("<r><e/><f>1</f></r>");
    ASSERT_EQ(ChildNames(*swallowed), std::vector<std::string>{"e/"});
    EXPECT_EQ(ChildNames(*swallowed->insideTags[0]), std::vector<std::string>{"f"});
}

TEST(XML, ContentIsTheTextUpToTheNextTag) {
    std::unique_ptr<XMLTag> r = ParseOne("<r>head<c>1</c>tail</r>");
    // Only the text before the first child is kept; "tail" is dropped.
    EXPECT_EQ(r->content, "head");
    EXPECT_EQ(r->insideTags[0]->content, "1");
    // No entity decoding.
    EXPECT_EQ(ParseOne("<r>a &amp; b</r>")->content, "a &amp; b");
}

TEST(XML, LenientTreeBuilding) {
    struct Case {
        const char* text;
        std::vector<std::string> top;
        std::vector<std::string> childrenOfFirst;
    };
    // In the third case the inner self-closing a ends the outer one, just as Read("a") returns
    // false for it. The outer a keeps only b, c becomes a second top-level element, and the last
    // closing tag has nothing left to close. In "<r><a>1" the r is complete because another "<"
    // follows it, but a is not, so r ends up childless.
    const Case cases[] = {
        {"<r><a>1</a>", {"r"}, {"a"}},                        // missing closing tag
        {"<r></x><a>1</a></r>", {"r"}, {"a"}},                // stray closing tag
        {"<a><b>1</b><a /><c>2</c></a>", {"a", "c"}, {"b"}},  // self-closing of its own name
        {"</x><a>1</a><b />", {"a", "b"}, {}},                // top-level closing tag skipped
        {"<r><a>1", {"r"}, {}},                               // the last tag never completes
        {"<r>text", {}, {}},
        {"plain text, no markup", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<XMLTag>> list = XML::parseXmlList(c.text);
        std::vector<std::string> top;
        for (const auto& tag : list) {
            top.push_back(tag->name.value_or("(null)"));
            EXPECT_EQ(tag->parent, nullptr) << c.text;
        }
        EXPECT_EQ(top, c.top) << c.text;
        // front() on an empty list is undefined, and the last two cases yield no elements.
        if (!list.empty()) {
            EXPECT_EQ(ChildNames(*list.front()), c.childrenOfFirst) << c.text;
        }
    }
}

TEST(XML, ParseAsXmlAndParseXmlString) {
    EXPECT_EQ(XML::parseAsXML("<a>1</a>")->name, "a");
    // Two or more top-level elements, or none, are put in a wrapper named "string"; a single one
    // is returned as it is.
    std::unique_ptr<XMLTag> wrapped = XML::parseAsXML("<x>1</x><y>2</y>");
    EXPECT_EQ(wrapped->name, "string");
    ASSERT_EQ(ChildNames(*wrapped), (std::vector<std::string>{"x", "y"}));
    // The wrapper does not become the parent: wrapped elements still look like roots, so code that
    // walks upwards will not reach it.
    EXPECT_EQ(wrapped->insideTags[0]->parent, nullptr);
    EXPECT_EQ(XML::parseAsXML("")->name, "string");

    // Only the first element is returned, and y is dropped. If the first tag is not an opening
    // one, the result is an unnamed empty tag, never null, and it still carries the requested
    // sorted flag.
    std::unique_ptr<XMLTag> first = XML::parseXmlString("<x><i>1</i></x><y>2</y>");
    EXPECT_EQ(first->name, "x");
    EXPECT_EQ(ChildNames(*first), std::vector<std::string>{"i"});
    std::unique_ptr<XMLTag> notOpening = XML::parseXmlString("<x /><y>2</y>", true);
    EXPECT_FALSE(notOpening->name.has_value());
    EXPECT_TRUE(notOpening->IsEmpty());
    EXPECT_TRUE(notOpening->isSorted());
}

TEST(XML, ResourceTagWrapsSeveralTopElementsUnderThePathsLastSegment) {
    // The process id in the directory name keeps test runs at the same time from sharing files.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("xml_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything reads it. Writing y before x makes document order and sorted order differ.
    std::ofstream(root / "data" / "sample.xml") << "<y>2</y><x>1</x>";
    std::ofstream(root / "data" / "one.xml") << "<a>1</a>";
    Resources::SetRoots(root.string());

    std::unique_ptr<XMLTag> sample = XML::parseXmlResourceTag("data/sample");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->name, "sample");
    EXPECT_EQ(ChildNames(*sample), (std::vector<std::string>{"y", "x"}));
    std::unique_ptr<XMLTag> sorted = XML::parseXmlResourceTag("data/sample", true);
    EXPECT_TRUE(sorted->isSorted());
    EXPECT_EQ(ChildNames(*sorted), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(XML::parseXmlResourceTag("data/one")->name, "a");
    EXPECT_EQ(XML::parseXmlResource("data/sample")->size(), 2u);

    Log::SetEcho(false);
    // A file that cannot be loaded gives null here and an empty optional from parseXmlResource,
    // whereas empty text still gives a wrapper, as the end of this test shows.
    EXPECT_EQ(XML::parseXmlResourceTag("data/no_such_file"), nullptr);
    EXPECT_FALSE(XML::parseXmlResource("data/no_such_file").has_value());
    Log::SetEcho(true);

    // The roots are shared static state, so they are reset before the directory they point to is
    // removed.
    Resources::SetRoots("");
    std::filesystem::remove_all(root);
    // Without a slash the whole path names the wrapper.
    EXPECT_EQ(XML::parseXmlTextTag("", "bare")->name, "bare");
}

TEST(XMLTag, LookupsByName) {
    std::unique_ptr<XMLTag> r = ParseOne("<r><a>1</a><b>2</b><a>3</a></r>");
    // Of several equal names, inside returns the first in document order.
    EXPECT_EQ(r->inside("a")->content, "1");
    EXPECT_EQ(r->inside("A"), nullptr);  // case matters
    std::vector<XMLTag*> all = r->allInside("a");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->content, "1");
    EXPECT_EQ(all[1]->content, "3");
    EXPECT_EQ(r->IndexOf("b"), 1);
    EXPECT_EQ(r->IndexOf("c"), -1);
    EXPECT_EQ(r->inside("c"), nullptr);
    EXPECT_TRUE(r->allInside("c").empty());
}

TEST(XMLTag, RecursiveLookupsGoDepthFirstParentBeforeChildren) {
    std::unique_ptr<XMLTag> r = ParseOne("<r><p><k>1</k><q><k>2</k></q></p><k>3<k>4</k></k></r>");
    // Without the recursive flag only direct children count, so the k holding "3" is found. With
    // it, the search goes down into p first and meets the k holding "1".
    EXPECT_EQ(r->inside("k")->content, "3");
    EXPECT_EQ(r->inside("k", true)->content, "1");
    EXPECT_EQ(r->inside("q", true)->insideTags[0]->content, "2");
    EXPECT_EQ(r->inside("none", true), nullptr);
    std::vector<std::string> contents;
    for (const XMLTag* k : r->allInside("k", true))
        contents.push_back(k->content);
    EXPECT_EQ(contents, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(r->allInside("k", false).size(), 1u);
    EXPECT_EQ(XMLTag("leaf").inside("k", true), nullptr);
}

TEST(XMLTag, SortedModeKeepsNameOrderAndFindsEveryEqualName) {
    XMLTag tag(std::string("r"), true);
    for (const char* name : {"c", "b", "a", "b", "b"})
        tag.insert(std::make_unique<XMLTag>(name, std::string(name) + "!"));
    EXPECT_EQ(ChildNames(tag), (std::vector<std::string>{"a", "b", "b", "b", "c"}));
    EXPECT_EQ(Names(tag.allInside("b")), (std::vector<std::string>{"b", "b", "b"}));
    std::vector<XMLTag*> bs = tag.allInside("b");
    // The names alone could not show whether one child was returned three times, so the pointers
    // are compared pairwise.
    EXPECT_NE(bs[0], bs[1]);
    EXPECT_NE(bs[1], bs[2]);
    EXPECT_NE(bs[0], bs[2]);
    EXPECT_EQ(tag.inside("c")->content, "c!");
    // In sorted mode a missing name is only expected to give some negative index, not exactly -1,
    // so callers should test for less than zero.
    EXPECT_LT(tag.IndexOf("bb"), 0);
    EXPECT_EQ(tag.inside("bb"), nullptr);

    // Turning sorting on sorts what is already there.
    std::unique_ptr<XMLTag> r = ParseOne("<r><z>1</z><m>2</m><a>3</a></r>");
    EXPECT_EQ(ChildNames(*r), (std::vector<std::string>{"z", "m", "a"}));
    r->SetIsSorted(true);
    EXPECT_EQ(ChildNames(*r), (std::vector<std::string>{"a", "m", "z"}));
    EXPECT_EQ(r->IndexOf("m"), 1);

    // The sorted flag applies at each level: the top-level list turns from y, x into x, y, and the
    // children of y from b, a into a, b.
    std::vector<std::unique_ptr<XMLTag>> list =
        XML::parseXmlList("<y><b>1</b><a>2</a></y><x />", true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->name, "x");
    EXPECT_EQ(ChildNames(*list[1]), (std::vector<std::string>{"a", "b"}));
}

TEST(XMLTag, ContentToFloat) {
    const std::pair<const char*, float> numbers[] = {
        {"12", 12.f}, {"-1.5", -1.5f}, {"+3", 3.f},      {"2.9", 2.9f}, {".5", .5f},
        {"5.", 5.f},  {"1e3", 1000.f}, {"2.5E-1", .25f}, {" 7 ", 7.f}};
    for (const auto& [text, value] : numbers)
        EXPECT_FLOAT_EQ(XMLTag("n", text).contentToFloat(), value) << text;
    // The whole trimmed text must be a plain decimal number. The C library's float parsing would
    // accept "inf", "nan" and "0x10", and would stop quietly after the 1 in "1,000" or "1 2"; here
    // they all throw.
    for (const char* text :
         {"", " ", "abc", "1,000", "inf", "nan", "0x10", "1e", "--1", "1 2", ".", "+", "1.2.3"})
        EXPECT_THROW(XMLTag("n", text).contentToFloat(), std::invalid_argument) << text;
    // Well-formed but beyond the largest float, about 3.4e38, so it is reported with a different
    // exception from malformed text.
    EXPECT_THROW(XMLTag("n", "1e99").contentToFloat(), std::out_of_range);
}

TEST(XMLTag, DepthAndParentFlags) {
    std::unique_ptr<XMLTag> r = ParseOne("<r><a><b>1</b></a></r>");
    XMLTag* a = r->inside("a");
    XMLTag* b = a->inside("b");
    EXPECT_EQ(r->depth(), 0);
    EXPECT_EQ(a->depth(), 1);
    EXPECT_EQ(b->depth(), 2);
    EXPECT_TRUE(r->IsParentEmpty());
    EXPECT_FALSE(b->IsParentEmpty());
    // An unnamed ancestor ends the count.
    a->name = "";
    // The count stops at a before it gets to r, so b drops from 2 to 0 although the parent links
    // have not changed.
    EXPECT_EQ(b->depth(), 0);
    EXPECT_TRUE(b->IsParentEmpty());
}

TEST(XMLTag, AttributeLookups) {
    std::unique_ptr<XMLTag> e = ParseOne("<e k=v Size=3 flag>x</e>");
    EXPECT_EQ(e->attributeValue("K"), "v");
    // Names match without regard to case unless the second argument is false.
    EXPECT_EQ(e->attributeValue("K", false), std::nullopt);
    EXPECT_EQ(e->attributeValue("k", false), "v");
    EXPECT_EQ(e->attributeIndex("SIZE"), 1);
    EXPECT_EQ(e->attributeIndex("none"), -1);
    // An attribute without a value keeps its slot as null, so positions here agree with
    // attributeIndex.
    EXPECT_EQ(e->allAttributeValues(),
              (std::vector<std::optional<std::string>>{"v", "3", std::nullopt}));

    // Removal by attribute needs both name and value to match, so k with another value stays.
    // After Size and then index 0 are gone, only flag remains, and index 1 is already one past the
    // end.
    EXPECT_TRUE(e->removeAttribute(XMLAttribute("Size", "3")));
    EXPECT_FALSE(e->removeAttribute(XMLAttribute("k", "other")));
    e->removeAttribute(0);
    EXPECT_EQ(e->attributes.size(), 1u);
    EXPECT_THROW(e->removeAttribute(1), std::out_of_range);
    EXPECT_THROW(e->removeAttribute(-1), std::out_of_range);
    e->addAttribute(XMLAttribute("n", 1.5));
    EXPECT_EQ(e->attributeValue("n"), "1.5");
}

TEST(XMLTag, RemoveInnerTagByIdentityAndIndex) {
    std::unique_ptr<XMLTag> r = ParseOne("<r><a>1</a><a>2</a><b>3</b></r>");
    XMLTag* second = r->insideTags[1].get();
    // Has the same name and content as the second child, which proves that removal goes by address
    // and not by equality.
    XMLTag stranger("a", "2");
    EXPECT_FALSE(r->removeInnerTag(&stranger));
    EXPECT_TRUE(r->removeInnerTag(second));
    EXPECT_EQ(ChildNames(*r), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r->insideTags[0]->content, "1");
    r->removeInnerTag(0);
    EXPECT_EQ(ChildNames(*r), std::vector<std::string>{"b"});
    EXPECT_THROW(r->removeInnerTag(1), std::out_of_range);
}

TEST(XMLTag, ToStringWritesIndentedElements) {
    std::unique_ptr<XMLTag> r = ParseOne("<r k=\"v\" flag><i>5</i><j><l /></j></r>");
    // A self-closing tag is written as an opening and closing pair, an attribute without a value
    // gets a trailing "=", and each level adds one tab.
    EXPECT_EQ(r->ToString(),
              "<r k=\"v\" flag=>\r\n"
              "\t<i>5</i>\r\n"
              "\t<j>\r\n"
              "\t\t<l></l>\r\n"
              "\t</j>\r\n"
              "</r>\r\n");
    // The text form reads back as the same tree (attributes with values only: "flag=" would
    // read back with an empty value).
    std::unique_ptr<XMLTag> tree = ParseOne("<r k=\"v\"><i>5</i><j><l /></j>x</r>");
    EXPECT_TRUE(ParseOne(tree->ToString())->perfectlyEquals(*tree));
}

TEST(XMLTag, CopyIsDeepAndEqual) {
    // "e=" parses to an empty value, which copy turns into null. perfectlyEquals treats the two as
    // different, so the copy matches only once the empty value is put back.
    std::unique_ptr<XMLTag> r = ParseOne("<r><a k=1 e=>1<b>2</b></a><c /></r>");
    XMLTag* a = r->inside("a");
    std::unique_ptr<XMLTag> copy = a->copy();
    EXPECT_FALSE(copy->perfectlyEquals(*a));  // the empty value became null
    EXPECT_EQ(copy->attributes[1].value, std::nullopt);
    copy->attributes[1].value = "";
    EXPECT_TRUE(copy->perfectlyEquals(*a));
    EXPECT_EQ(copy->parent, r.get());  // the original's named parent
    // Copied children must point to the new parent, or walking up from them would lead into the
    // original tree.
    EXPECT_EQ(copy->insideTags[0]->parent, copy.get());
    EXPECT_NE(copy->insideTags[0].get(), a->insideTags[0].get());

    copy->insideTags[0]->content = "changed";
    EXPECT_EQ(a->inside("b")->content, "2");
    EXPECT_FALSE(copy->perfectlyEquals(*a));
    EXPECT_EQ(r->copy()->parent, nullptr);

    XMLTag other("r");
    EXPECT_FALSE(r->perfectlyEquals(other));  // same name, different children
}

TEST(XMLTag, CompareTo) {
    XMLTag a("a");
    XMLTag b("b");
    EXPECT_LT(a.CompareTo(b), 0);
    EXPECT_GT(b.CompareTo(&a), 0);
    EXPECT_EQ(a.CompareTo(XMLTag("a")), 0);
    // Null gives its own result, -2, instead of an exception as in XMLAttribute::CompareTo.
    EXPECT_EQ(a.CompareTo(nullptr), -2);
    EXPECT_LT(XMLTag().CompareTo(XMLTag("")), 0);  // no name sorts first
}

// Parsing, lookup, copying, comparing and finally destroying both trees all run at 200000 levels,
// where one call per level could overflow the stack. The closing tags are left out, since the
// parser does not need them. The outermost a is the root and not its own descendant, so the search
// finds kDepth - 1 of them, while k has all kDepth above it.
TEST(XMLTag, DeepNestingDoesNotExhaustTheStack) {
    const int kDepth = 200000;
    std::string text;
    for (int i = 0; i < kDepth; ++i)
        text += "<a>";
    text += "<k>x</k>";
    std::unique_ptr<XMLTag> deep = ParseOne(text);
    EXPECT_EQ(deep->inside("k", true)->content, "x");
    EXPECT_EQ(deep->allInside("a", true).size(), static_cast<std::size_t>(kDepth - 1));
    EXPECT_EQ(deep->inside("k", true)->depth(), kDepth);
    std::unique_ptr<XMLTag> copy = deep->copy();
    EXPECT_TRUE(copy->perfectlyEquals(*deep));
}

TEST(XMLTag, EveryPrefixOfADocumentParsesSafely) {
    const std::string text =
        "<?xml version=\"1.0\"?><!-- c --><r a=1 b:2 c><x k=\"v\" /><y>1<z/></y></q>"
        "<w>\xE6\x96\x87 </w></r><t />";
    // The bounds take in both the empty text and the whole one. Cuts fall inside tags, quotes, the
    // comment and a multi-byte character, and each must still yield a tag, even if only a wrapper
    // named "prefix".
    for (std::size_t n = 0; n <= text.size(); ++n) {
        std::unique_ptr<XMLTag> tag = XML::parseXmlTextTag(text.substr(0, n), "data/prefix");
        EXPECT_NE(tag, nullptr);
        // Called only to walk the whole tree; the text it returns is not checked.
        tag->ToString();
    }
}

TEST(XMLAttribute, ComparisonEqualityAndText) {
    const XMLAttribute kv("k", "v");
    EXPECT_EQ(kv.CompareTo(XMLAttribute("k", "v")), 0);
    EXPECT_LT(kv.CompareTo(XMLAttribute("k", "w")), 0);
    // The name decides first: k comes after a even though the value v comes before z. Values count
    // only between equal names.
    EXPECT_GT(kv.CompareTo(XMLAttribute("a", "z")), 0);
    EXPECT_TRUE(kv.Equals(XMLAttribute("k", "v")));
    EXPECT_TRUE(kv == XMLAttribute("k", "v"));
    EXPECT_TRUE(kv != XMLAttribute("k"));
    EXPECT_EQ(kv.GetHashCode(), XMLAttribute("k", "v").GetHashCode());
    EXPECT_EQ(kv.ToString(), "k=v");
    EXPECT_EQ(XMLAttribute("k").ToString(), "k=");
    EXPECT_EQ(XMLAttribute("n", 7).value, "7");

    // A try block is used here because the message is checked too; the ADD_FAILURE catches the
    // case where nothing is thrown.
    try {
        kv.CompareTo(nullptr);
        ADD_FAILURE() << "CompareTo(null) must fail";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "object is not an Attribute");
    }
    // Comparing with null is an error, not simply false.
    EXPECT_THROW(kv.Equals(nullptr), std::invalid_argument);
    EXPECT_TRUE(kv.Equals(&kv));
}

TEST(XMLAttribute, CopyDropsEmptyParts) {
    // Empty strings become null in a copy, so a copy can differ from its source; the XMLTag copy
    // test depends on the same rule.
    const XMLAttribute copy = XMLAttribute("", "").copy();
    EXPECT_FALSE(copy.name.has_value());
    EXPECT_FALSE(copy.value.has_value());
    EXPECT_EQ(XMLAttribute("k", "v").copy(), XMLAttribute("k", "v"));
    EXPECT_FALSE(XMLAttribute().name.has_value());
}
