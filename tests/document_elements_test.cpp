// Object elements: what the factory makes of each element, the y flip of
// files measured from the bottom, defaults, hostile values, and objects
// written by their classes reading back the same.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/Application.h"
#include "document/ObjectFactory.h"
#include "objects/Arrow.h"
#include "objects/FilledCirc.h"
#include "objects/FilledPoly.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
#include "objects/GroupObject.h"
#include "objects/ImageObj.h"
#include "objects/Line.h"
#include "objects/OutLineCirc.h"
#include "objects/OutLineRect.h"
#include "objects/PolyLines.h"
#include "objects/TavoPointer.h"
#include "tests/harness/Child.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/TagText.h"
#include "text/Char.h"
#include "text/Formel.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

// Runs the object's own Write against a temporary stream and returns everything it printed as a
// string, so tests can compare written elements with the text they were read from.
std::string Written(DrawObject* object) {
  return WrittenText([object](FILE* out) { object->Write(out); });
}

// Copies the list into a fresh array made with new[]; the array is never freed here but handed to
// a point-list constructor in the round-trip test.
XPoint* Points(std::vector<XPoint> list) {
  XPoint* points = new XPoint[list.size()];
  for (size_t i = 0; i < list.size(); i++) points[i] = list[i];
  return points;
}

// Each row gives an element, the height it is flipped against (0 meaning no flip) and the fields
// the object must come back with, for example y=20 height=40 flipped against 1024 giving 1024 - 20
// - 40 = 964.
TEST(ElementsTest, BoxesLinesAndArrowsWithTheirFlip) {
  struct Case {
    const char* text;
    int flip;
    int type, x, y, width, height, fcolor, position;
  } cases[] = {
      {"<FILLEDRECT x=10 y=20 width=30 height=40 fcolor=3 position=2></FILLEDRECT>", 0,
       2, 10, 20, 30, 40, 3, 2},
      {"<FILLEDRECT x=10 y=20 width=30 height=40 fcolor=3 position=2></FILLEDRECT>", 1024,
       2, 10, 964, 30, 40, 3, 2},
      {"<OUTLINECIRC x=1 y=2 width=3 height=-4 fcolor=5 linewidth=6 linestyle=2 position=9>"
       "</OUTLINECIRC>", 1024, 5, 1, 1026, 3, -4, 5, 9},
      // Without y nothing is flipped; missing values are 0.
      {"<FILLEDCIRC x=5 width=10 height=10></FILLEDCIRC>", 1024, 4, 5, 0, 10, 10, 0, 0},
      // Numbers stop at the first character that is not part of them.
      {"<OUTLINERECT x=abc y=7x width=+12 height=3 fcolor=1></OUTLINERECT>", 0,
       3, 0, 7, 12, 3, 1, 0},
      {"<LINE x=10 y=20 width=30 height=-40 fcolor=1 linewidth=2 linestyle=3 arrowstyle=3 ori=1 "
       "direction=0 position=7></LINE>", 0, 1, 10, 20, 30, -40, 1, 7},
      {"<LINE x=10 y=20 width=30 height=-40 fcolor=1 linewidth=2 linestyle=3 arrowstyle=3 ori=1 "
       "direction=0 position=7></LINE>", 1024, 1, 10, 1044, 30, -40, 1, 7},
      // An arrow comes back unplaced.
      {"<ARROW x=1 y=2 width=3 height=4 fcolor=6 linewidth=2 linestyle=2 ori=1 direction=1 "
       "position=5></ARROW>", 0, 6, 1, 2, 3, 4, 6, 0},
      // Flipping extreme values saturates instead of overflowing.
      {"<FILLEDRECT x=1 y=2147483647 width=5 height=2147483647 fcolor=1></FILLEDRECT>", 1024,
       2, 1, INT_MIN, 5, INT_MAX, 1, 0},
      {"<FILLEDRECT x=1 y=-99999999999 width=5 height=-2147483648 fcolor=1></FILLEDRECT>", 1024,
       2, 1, INT_MAX, 5, INT_MIN, 1, 0},
  };
  // The flip takes the height as stored, so a negative height raises y: OUTLINECIRC y=2 height=-4
  // gives 1024 - 2 + 4 = 1026, and LINE y=20 height=-40 gives 1044.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The extreme rows expect the flip to stop at the int bounds: y=2147483647 and
    // height=2147483647 reach INT_MIN, while y=-99999999999 with height=-2147483648 reaches
    // INT_MAX.
    std::unique_ptr<DrawObject> object = ObjectFromText(c.text, c.flip);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetType(), c.type);
    EXPECT_EQ(object->x, c.x);
    EXPECT_EQ(object->y, c.y);
    EXPECT_EQ(object->width, c.width);
    EXPECT_EQ(object->height, c.height);
    // Every element in the table carries an fcolor, so each object is read through ColoredObject
    // to reach it.
    EXPECT_EQ(static_cast<ColoredObject*>(object.get())->fcolor, c.fcolor);
    EXPECT_EQ(object->position, c.position);
    // Objects read from text are expected to carry no number (-1) until something assigns one.
    EXPECT_EQ(object->Number(), -1);
  }
}

// Checks the fields beyond the box that each line-like element keeps, read with no flip.
TEST(ElementsTest, LineAttributes) {
  auto line = ObjectFromText(
      "<LINE x=10 y=20 width=30 height=-40 fcolor=1 linewidth=2 linestyle=3 arrowstyle=3 ori=1 "
      "direction=1 position=7></LINE>", 0);
  Line* l = static_cast<Line*>(line.get());
  EXPECT_EQ(l->linewidth, 2);
  EXPECT_EQ(l->linestyle, 3);
  EXPECT_EQ(l->arrowstyle, 3);
  EXPECT_EQ(l->ori, 1);
  EXPECT_EQ(l->direction, 1);
  auto arrow = ObjectFromText(
      "<ARROW x=1 y=2 width=3 height=4 fcolor=6 linewidth=2 linestyle=2 ori=1 direction=1>"
      "</ARROW>", 0);
  Arrow* a = static_cast<Arrow*>(arrow.get());
  // The ARROW element above states linestyle=2, yet the arrow is expected to hold 0, so that
  // attribute is not taken for arrows; width, ori and direction are.
  EXPECT_EQ(a->linestyle, 0);
  EXPECT_EQ(a->linewidth, 2);
  EXPECT_EQ(a->ori, 1);
  EXPECT_EQ(a->direction, 1);
  auto outline = ObjectFromText(
      "<OUTLINERECT x=1 y=2 width=3 height=4 fcolor=6 linewidth=4 linestyle=5></OUTLINERECT>", 0);
  EXPECT_EQ(static_cast<OutLineRect*>(outline.get())->linewidth, 4);
  EXPECT_EQ(static_cast<OutLineRect*>(outline.get())->linestyle, 5);
}

// Reading against 1024 still leaves y at 100, and with no status attribute the pointer is expected
// to be on (1).
TEST(ElementsTest, TheTelepointerIsNeverFlipped) {
  auto pointer = ObjectFromText("<POINTER x=30 y=100></POINTER>", 1024);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->GetType(), 42);
  EXPECT_EQ(pointer->x, 30);
  EXPECT_EQ(pointer->y, 100);
  EXPECT_EQ(static_cast<TavoPointer*>(pointer.get())->status, 1);
  // The pointer's number is expected to equal that of a default-built pointer, unlike the -1 of
  // every other read object.
  EXPECT_EQ(pointer->Number(), TavoPointer().Number());
  auto off = ObjectFromText("<POINTER x=30 y=100 status=0></POINTER>", 0);
  EXPECT_EQ(static_cast<TavoPointer*>(off.get())->status, 0);
}

TEST(ElementsTest, ElementsOutsideTheTableMakeNothing) {
  // Element names are matched case-sensitively, so lowercase filledrect makes nothing; pt,
  // TEXTITEM, LAYER and APP are only meaningful as children or are read elsewhere.
  for (const char* text : {"<pt x=1 y=2></pt>", "<TEXTITEM font=Times-Roman>\na\n</TEXTITEM>",
                           "<filledrect x=1 y=1 width=2 height=2></filledrect>",
                           "<LAYER orient=bottomleft></LAYER>", "<APP filename=x></APP>"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ObjectFromText(text, 0), nullptr);
  }
  // A null node, with no flip and no directory, is expected to give null rather than fault.
  EXPECT_EQ(CreateObject(nullptr, 0, nullptr), nullptr);
}

// Both children are shared by the three lists below, so only how each list treats them differs.
TEST(ElementsTest, PointLists) {
  const std::string children = "<pt x=50 y=60></pt>\n<pt x=40 y=80></pt>\n";
  // A stroke's box starts at its smallest point; the other lists keep theirs.
  auto freehand = ObjectFromText(
      "<FREEHAND x=45 y=70 width=10 height=20 fcolor=2 count=2 linewidth=3 position=4>\n" +
          children + "</FREEHAND>\n", 0);
  FreeHand* f = static_cast<FreeHand*>(freehand.get());
  EXPECT_EQ(f->GetType(), 9);
  // The stroke's box moves to its smallest point: of (50, 60) and (40, 80), x becomes 40 and y
  // becomes 60, replacing the stated x=45 y=70; width and height are not checked.
  EXPECT_EQ(f->x, 40);
  EXPECT_EQ(f->y, 60);
  EXPECT_EQ(f->linewidth, 3);
  EXPECT_EQ(f->position, 4);
  ASSERT_EQ(f->count, 2);
  EXPECT_EQ(f->points[0].x, 50);
  EXPECT_EQ(f->points[1].y, 80);

  auto poly = ObjectFromText(
      "<POLYLINES x=45 y=70 width=10 height=20 fcolor=2 count=2 linewidth=3 linestyle=4 "
      "position=4>\n" + children + "</POLYLINES>\n", 0);
  EXPECT_EQ(poly->GetType(), 20);
  // Poly lines keep the x=45 y=70 of the element even though the same points would give (40, 60).
  EXPECT_EQ(poly->x, 45);
  EXPECT_EQ(poly->y, 70);
  EXPECT_EQ(static_cast<PolyLines*>(poly.get())->linestyle, 4);

  // Flipped: each point with a y, and the box.
  auto filled = ObjectFromText(
      "<FILLEDPOLY x=45 y=70 width=10 height=20 fcolor=2 count=3 position=4>\n<pt x=1 y=24></pt>"
      "<pt x=2></pt><pt x=3 y=-32768></pt></FILLEDPOLY>\n", 1024);
  FilledPoly* fp = static_cast<FilledPoly*>(filled.get());
  EXPECT_EQ(fp->GetType(), 18);
  // The box flips like any other: 1024 - 70 - 20 = 934.
  EXPECT_EQ(fp->y, 1024 - 70 - 20);
  ASSERT_EQ(fp->count, 3);
  // Points flip against the height alone, with no box height: y=24 becomes 1024 - 24 = 1000.
  EXPECT_EQ(fp->points[0].y, 1000);
  // The second point has no y, so it stays 0 and is not flipped to 1024.
  EXPECT_EQ(fp->points[1].y, 0);
  // y=-32768 would flip to 1024 + 32768 = 33792, beyond a 16-bit coordinate, so it is held at
  // 32767.
  EXPECT_EQ(fp->points[2].y, 32767) << "held to 16 bits";

  // Extra children are ignored; missing ones are (0, 0).
  auto fewer = ObjectFromText("<FREEHAND x=45 y=70 count=1>\n" + children + "</FREEHAND>", 0);
  // count=1 with two pt children keeps one point; the count, not the number of children, decides
  // how many are read.
  ASSERT_EQ(static_cast<FreeHand*>(fewer.get())->count, 1);
  auto more = ObjectFromText("<POLYLINES x=45 y=70 count=3>\n" + children + "</POLYLINES>", 0);
  PolyLines* m = static_cast<PolyLines*>(more.get());
  ASSERT_EQ(m->count, 3);
  // count=3 with only two children leaves the third point at (0, 0).
  EXPECT_EQ(m->points[2].x, 0);
  EXPECT_EQ(m->points[2].y, 0);
}

TEST(ElementsTest, HostilePointCountsAreBounded) {
  // A negative count gives an empty list rather than a negative allocation.
  auto none = ObjectFromText("<FREEHAND x=1 y=1 count=-5></FREEHAND>", 0);
  EXPECT_EQ(static_cast<FreeHand*>(none.get())->PointCount(), 0);
  auto huge = ObjectFromText("<FILLEDPOLY x=1 y=1 count=2147483647><pt x=7 y=8></pt></FILLEDPOLY>", 0);
  FilledPoly* p = static_cast<FilledPoly*>(huge.get());
  // count=2147483647 is held to 1 << 16 = 65536 points; the single pt child still fills the first
  // one.
  EXPECT_EQ(p->count, 1 << 16);
  EXPECT_EQ(p->points[0].x, 7);
  auto wide = ObjectFromText("<POLYLINES count=1><pt x=99999 y=-99999></pt></POLYLINES>", 0);
  // Point coordinates are held to the 16-bit range: x=99999 becomes 32767 and y=-99999 becomes
  // -32768.
  EXPECT_EQ(static_cast<PolyLines*>(wide.get())->points[0].x, 32767);
  EXPECT_EQ(static_cast<PolyLines*>(wide.get())->points[0].y, -32768);
}

TEST(ElementsTest, GroupsTakeTheObjectsTheirChildrenMake) {
  // count=2 lets the group look at two children: the pt makes no object and the first FILLEDRECT
  // does, so the second FILLEDRECT is never reached.
  auto group = ObjectFromText(
      "<GROUP count=2>\n<pt x=1 y=1></pt>\n"
      "<FILLEDRECT x=1 y=2 width=3 height=4 fcolor=1 position=3></FILLEDRECT>\n"
      "<FILLEDRECT x=9 y=9 width=3 height=4 fcolor=1 position=4></FILLEDRECT>\n</GROUP>", 1024);
  GroupObject* g = static_cast<GroupObject*>(group.get());
  ASSERT_EQ(g->GetType(), 200);
  // Two children looked at, one of them an object; members flipped with the group.
  ASSERT_EQ(g->count, 1);
  // The member is flipped with the group's 1024: 1024 - 2 - 4 = 1018, while its own position 3 is
  // kept.
  EXPECT_EQ(g->members[0]->y, 1024 - 2 - 4);
  EXPECT_EQ(g->members[0]->position, 3);
  // The group has no position attribute, so it reads as 0 whatever its members carry.
  EXPECT_EQ(g->position, 0);
  // The member is moved into its own pointer before the group is released; the test frees members
  // itself, here and in the later tests.
  std::unique_ptr<DrawObject> member(g->members[0]);
  group.reset();
}

// Groups inside groups past the nesting bound make nothing, without running
// the reader off the stack.
TEST(ElementsTest, DeepNestingStopsAtTheBound) {
  // Going fifty levels past the bound makes sure the reader must stop rather than merely reaching
  // the end of the text.
  const int levels = kMaxElementDepth + 50;
  std::string text;
  for (int i = 0; i < levels; i++) text += "<GROUP count=2>\n";
  text += "<FILLEDRECT x=1 y=2 width=3 height=4 fcolor=1></FILLEDRECT>\n";
  for (int i = 0; i < levels; i++) text += "</GROUP>\n";
  std::unique_ptr<TagFile> file = ParseTags(text);
  std::vector<DrawObject*> made;
  // The file is parsed once and CreateObject is called on its root directly, so the chain of
  // groups can be walked and each freed by hand.
  DrawObject* top = CreateObject(file->root, 0, nullptr);
  ASSERT_NE(top, nullptr);
  int depth = 0;
  // Walks down the first member of each group until a group has no members or its member is no
  // longer a group, keeping each group to delete afterwards.
  for (DrawObject* g = top; g && g->GetType() == TYPE_GROUP;) {
    made.push_back(g);
    GroupObject* group = static_cast<GroupObject*>(g);
    g = group->count > 0 ? group->members[0] : nullptr;
    ++depth;
  }
  // With groups made at depths 0 through kMaxElementDepth, the walk counts kMaxElementDepth + 1 of
  // them; the rectangle at the bottom is too deep to be made.
  EXPECT_EQ(depth, kMaxElementDepth + 1) << "depths 0 to the bound are read";
  // Each group is deleted on its own because the walk collected every level and groups are not
  // relied on to free their members.
  for (DrawObject* g : made) delete g;
}

TEST(ElementsTest, TextInItsThreeForms) {
  // The form that texts write: one item per child, at the text's origin.
  auto items = ObjectFromText(
      "<TEXT x=10 y=100 width=99 height=99 position=3>\n"
      "<TEXTITEM x=5 y=5 offx=2 offy=1 line=0 font=Helvetica size=12.000000 ccolor=4>\na\\<b\n"
      "</TEXTITEM>\n<TEXTITEM x=5 y=5 offx=0 offy=0 line=1>\nsecond\n</TEXTITEM>\n</TEXT>", 1024);
  ASSERT_NE(items, nullptr);
  Text* t = static_cast<Text*>(items.get());
  EXPECT_EQ(t->GetType(), 13);
  EXPECT_EQ(t->x, 10);
  EXPECT_EQ(t->y, 924);
  EXPECT_EQ(t->position, 3);
  TextItem* first = t->first;
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->Chars(), "a<b");
  EXPECT_EQ(first->font, "Helvetica");
  EXPECT_FLOAT_EQ(first->size, 12.0f);
  EXPECT_EQ(first->fcolor, 4);
  EXPECT_EQ(first->offx, 2);
  EXPECT_EQ(first->offy, 1);
  ASSERT_NE(first->next, nullptr);
  EXPECT_STREQ(first->next->Chars(), "second");
  // The second item names no font or size, so it gets the defaults, Times-Roman at 10.
  EXPECT_EQ(first->next->font, "Times-Roman");
  EXPECT_FLOAT_EQ(first->next->size, 10.0f);
  EXPECT_EQ(first->next->line, 1);
  EXPECT_EQ(first->next->next, nullptr);

  // Items made of character children, rows starting new lines.
  auto chars = ObjectFromText(
      "<TEXT x=1 y=2>\n<TEXTITEM>\n<char row=0 ch=a></char><char row=0 ch=b></char>"
      "<char row=1 ch=></char></TEXTITEM>\n</TEXT>", 0);
  ASSERT_NE(chars, nullptr);
  EXPECT_STREQ(static_cast<Text*>(chars.get())->first->Chars(), "ab\n ");

  // With a font: one string in one font and colour, split into lines.
  auto plain = ObjectFromText("<TEXT x=1 y=2 font=Courier size=14 ccolor=5>\nup\ndown\n</TEXT>", 0);
  ASSERT_NE(plain, nullptr);
  TextItem* line = static_cast<Text*>(plain.get())->first;
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(line->Chars(), "up");
  EXPECT_EQ(line->fcolor, 5);
  EXPECT_EQ(line->font, "Courier");
  ASSERT_NE(line->next, nullptr);
  EXPECT_STREQ(line->next->Chars(), "down");
  // When both fcolor and ccolor are given, fcolor is the one the item takes, 2 rather than 5.
  auto coloured = ObjectFromText("<TEXT x=1 y=2 font=Courier fcolor=2 ccolor=5>\nup\n</TEXT>", 0);
  EXPECT_EQ(static_cast<Text*>(coloured.get())->first->fcolor, 2);
  auto fromChars =
      ObjectFromText("<TEXT x=1 y=2 font=Courier><char ch=h></char><char ch=i></char></TEXT>", 0);
  EXPECT_STREQ(static_cast<Text*>(fromChars.get())->first->Chars(), "hi");
}

TEST(ElementsTest, TextWithoutAnyTextMakesNothing) {
  // The cases are an empty body with a font, an empty body without one, and an item list where one
  // item is empty; the empty item alone is enough to make nothing.
  for (const char* text : {"<TEXT x=1 y=2 font=Courier></TEXT>", "<TEXT x=1 y=2></TEXT>",
                           "<TEXT x=1 y=2>\n<TEXTITEM>\nok\n</TEXTITEM>\n<TEXTITEM></TEXTITEM>\n"
                           "</TEXT>"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ObjectFromText(text, 0), nullptr);
  }
}

TEST(ElementsTest, CharacterChildrenAreBounded) {
  std::string text = "<TEXT x=1 y=2 font=Courier>";
  // Every tenth child carries a new row number, so a long run of characters is broken by many row
  // changes.
  for (int i = 0; i < 3000; i++) text += i % 10 == 9 ? "<char row=" + std::to_string(i) + " ch=x></char>" : "<char ch=y></char>";
  text += "</TEXT>";
  auto object = ObjectFromText(text, 0);
  ASSERT_NE(object, nullptr);
  size_t total = 0;
  // Each item adds its characters plus one for the break before the next item, so total - 1 is
  // characters and newlines together.
  for (TextItem* item = static_cast<Text*>(object.get())->first; item; item = item->next)
    total += strlen(item->Chars()) + 1;
  // 2003 characters and newlines come out of 3000 char children, so reading stops well before the
  // last of them.
  EXPECT_EQ(total - 1, 2003u) << "characters and newlines";
}

TEST(ElementsTest, Characters) {
  struct Case {
    const char* text;
    char character;
  } cases[] = {
      {"<CHAR x=1 y=2 size=10.000000 fcolor=0 font=Times-Roman char=< position=1></CHAR>", '<'},
      {"<CHAR x=1 y=2 size=10.000000 fcolor=0 font=Times-Roman char=> position=1></CHAR>", '>'},
      {"<CHAR x=1 y=2 size=10.000000 fcolor=0 font=Times-Roman char== position=1></CHAR>", '='},
      // A space is written as an empty value.
      {"<CHAR x=1 y=2 size=10.000000 fcolor=0 font=Times-Roman char=  position=1></CHAR>", ' '},
      {"<CHAR x=1 y=2></CHAR>", ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto object = ObjectFromText(c.text, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<Char*>(object.get())->character, c.character);
  }
  // A CHAR with no height flips like a text: 1024 - 100 = 924.
  auto flipped = ObjectFromText("<CHAR x=1 y=100 fcolor=3 char=q position=6></CHAR>", 1024);
  Char* ch = static_cast<Char*>(flipped.get());
  EXPECT_EQ(ch->y, 924);
  EXPECT_EQ(ch->fcolor, 3);
  // With no font, size, index or scale given, the character is expected to take Times-Roman, 10, 0
  // and 1.
  EXPECT_EQ(ch->font, "Times-Roman");
  EXPECT_FLOAT_EQ(ch->size, 10.0f);
  EXPECT_EQ(ch->index, 0);
  EXPECT_FLOAT_EQ(ch->scale, 1.0f);
  EXPECT_EQ(ch->position, 6);
}

TEST(ElementsTest, Formulas) {
  // The quoted formel value keeps its spaces, so "a = b" comes back whole.
  auto formula = ObjectFromText(
      "<FORMEL x=10 y=100 width=5 height=5 fcolor=2 formel=\"a = b\" size=12.000000 "
      "font=Helvetica position=3></FORMEL>", 0);
  ASSERT_NE(formula, nullptr);
  Formel* f = static_cast<Formel*>(formula.get());
  EXPECT_EQ(f->GetType(), 98);
  EXPECT_EQ(f->formel, "a = b");
  EXPECT_FLOAT_EQ(f->size, 12.0f);
  EXPECT_EQ(f->font, "Helvetica");
  EXPECT_EQ(f->fcolor, 2);
  EXPECT_EQ(f->x, 10);
  EXPECT_EQ(f->y, 100);
  EXPECT_EQ(f->position, 3);
  // A bare formula reads formel as a single space, size 0 and the default font, and y flips
  // without height: 1024 - 100 = 924.
  auto bare = ObjectFromText("<FORMEL x=10 y=100></FORMEL>", 1024);
  Formel* b = static_cast<Formel*>(bare.get());
  EXPECT_EQ(b->formel, " ");
  EXPECT_FLOAT_EQ(b->size, 0.0f);
  EXPECT_EQ(b->font, "Times-Roman");
  EXPECT_EQ(b->y, 924) << "flipped as a text";
}

TEST(ElementsTest, Applications) {
  // The LINE is placed after the two APP elements so ReadApp can be shown to refuse a child that
  // is not an application.
  std::unique_ptr<TagFile> file =
      ParseTags("<DOC><APP filename=demo begin=5 end=9></APP><APP></APP><LINE></LINE></DOC>");
  TagNode* app = file->root->firstChild;
  std::unique_ptr<Application> plain(ReadApp(app, nullptr));
  ASSERT_NE(plain, nullptr);
  EXPECT_STREQ(plain->filename, "demo");
  // With no directory passed, the application's directory is "./"; passing "talks/" below replaces
  // it.
  EXPECT_STREQ(plain->directory, "./");
  EXPECT_EQ(plain->begin, 5);
  EXPECT_EQ(plain->end, 9);
  EXPECT_EQ(plain->Number(), -1);
  // Only filename, begin and end are written back; the directory is not part of the element.
  EXPECT_EQ(WrittenText([&](FILE* out) { plain->Write(out); }),
            "<APP filename=demo begin=5 end=9></APP>\n");
  std::unique_ptr<Application> inDir(ReadApp(app, "talks/"));
  EXPECT_STREQ(inDir->directory, "talks/");
  std::unique_ptr<Application> unnamed(ReadApp(app->next, nullptr));
  ASSERT_NE(unnamed, nullptr);
  // An APP with no attributes still makes an application, with an empty name and begin 0.
  EXPECT_STREQ(unnamed->filename, "");
  EXPECT_EQ(unnamed->begin, 0);
  EXPECT_EQ(ReadApp(app->next->next, nullptr), nullptr);
  EXPECT_EQ(ReadApp(nullptr, nullptr), nullptr);
}

TEST(ElementsTest, ImagesAreNamedRelativeToTheDocument) {
  // The image file is written into its own temporary directory, so it can be found only when that
  // directory is passed.
  std::string dir = MakeTempDir("images") + "/";
  WriteFile(dir + "pic.ppm", "P6\n1 1\n255\n\xff\x00\x00");
  const std::string element =
      "<IMAGE x=10 y=20 width=30 height=40 fname=pic.ppm position=6></IMAGE>\n";
  // Standard error is captured so the test can check that finding the file prints no warning.
  testing::internal::CaptureStderr();
  auto image = ObjectFromText(element, 0, dir.c_str());
  auto flipped = ObjectFromText("<BIMAGE x=10 y=20 width=30 height=40 fname=pic.ppm></BIMAGE>",
                                1024, dir.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_NE(image, nullptr);
  ImageObj* i = static_cast<ImageObj*>(image.get());
  EXPECT_EQ(i->GetType(), 11);
  // The stored path is the document directory joined with fname, yet writing the object gives back
  // only fname.
  EXPECT_EQ(i->path, dir + "pic.ppm");
  EXPECT_EQ(i->x, 10);
  EXPECT_EQ(i->y, 20);
  EXPECT_EQ(i->width, 30);
  EXPECT_EQ(i->height, 40);
  EXPECT_EQ(i->position, 6);
  EXPECT_EQ(i->Number(), -1);
  EXPECT_EQ(Written(i), element);
  ASSERT_NE(flipped, nullptr);
  EXPECT_EQ(flipped->GetType(), 11);
  // A BIMAGE reads as the same type as IMAGE but is flipped: 1024 - 20 - 40 = 964.
  EXPECT_EQ(flipped->y, 1024 - 20 - 40);

  // A missing file is reported with its full path; the object is made.
  testing::internal::CaptureStderr();
  auto missing = ObjectFromText("<IMAGE x=1 y=2 width=3 height=4 fname=gone.gif></IMAGE>", 0,
                                dir.c_str());
  // Without a directory pic.ppm is looked up as it stands and is expected not to be found, so it
  // also warns.
  auto bare = ObjectFromText("<IMAGE x=1 y=2 width=3 height=4 fname=pic.ppm></IMAGE>", 0);
  // Both warnings name the path that was tried, the first with the directory in front.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: imagefile " + dir + "gone.gif not found!\n"
            "Warning: imagefile pic.ppm not found!\n");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(static_cast<ImageObj*>(missing.get())->path, dir + "gone.gif");
  // A missing file still makes an object.
  ASSERT_NE(bare, nullptr);
}

// Every object written by its class reads back into the same element.
TEST(ElementsTest, WrittenObjectsReadBackTheSame) {
  std::vector<std::unique_ptr<DrawObject>> objects;
  // Negative widths and heights are included so the written text must carry signs through the
  // round trip.
  objects.emplace_back(new FilledRect(10, 20, 30, -40, 3, 7));
  objects.emplace_back(new OutLineRect(1, 2, 3, 4, 5, 6, 2, 7));
  objects.emplace_back(new FilledCirc(-10, 20, 30, 40, 23, 7));
  objects.emplace_back(new OutLineCirc(10, 20, -30, 40, 1, 3, 5, 7));
  objects.emplace_back(new Line(10, 20, 30, -40, 1, 1, 2, 3, 3, 0, 7, 0, 0));
  objects.emplace_back(new Line(10, 20, 0, 10, 0, 1, 2, 3, 0, 1, 7, 0, 0));
  objects.emplace_back(new Arrow(5, 6, 0, 0, 1, 2, 3, 0, 1, 7));
  objects.emplace_back(new FreeHand(40, 60, 10, 20, 2, 3, Points({{50, 60}, {40, 80}}), 2, 7));
  objects.emplace_back(new PolyLines(45, 70, 10, 20, 2, 3, 4, Points({{50, 60}, {40, 80}}), 2, 7));
  objects.emplace_back(new FilledPoly(1, 2, 3, 4, 5, Points({{1, 2}, {3, 4}, {5, 6}}), 3, 7));
  objects.emplace_back(new Char(1, 2, 3, 'k', 12.0f, 0, "Helvetica", 7, 4, 1.0f));
  objects.emplace_back(new Char(1, 2, 3, ' ', 12.0f, 0, "Helvetica", 7, 4, 1.0f));
  objects.emplace_back(new Text(100, 200, 0, 0, 4, "one\ntwo <b>", 11, 12.0f, 0, "Courier", 7, 1.0f));
  objects.emplace_back(new TavoPointer(3, 4, 1));
  objects.emplace_back(new Formel(10, 20, 0, 0, 2, "x^2 + 1", 12.0f, "Helvetica", 7));
  // Arrows read back with position 0, so only they are left unplaced; every other object gets 5 to
  // check that position survives.
  for (auto& object : objects) object->position = object->GetType() == TYPE_ARROW ? 0 : 5;
  // The group's members are made outside the objects list, so the test frees them itself after the
  // group.
  FilledRect* a = new FilledRect(1, 1, 5, 5, 1, 7);
  FilledRect* b = new FilledRect(2, 2, 5, 5, 2, 7);
  DrawObject* members[] = {a, b};
  objects.emplace_back(new GroupObject(members, 2, 7));
  for (auto& object : objects) {
    std::string text = Written(object.get());
    SCOPED_TRACE(text);
    ASSERT_FALSE(text.empty());
    std::unique_ptr<DrawObject> read = ObjectFromText(text, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetType(), object->GetType());
    // Pointers are excluded from the -1 check because a read pointer carries the same number as a
    // new one.
    if (read->GetType() != TYPE_POINTER) {
      EXPECT_EQ(read->Number(), -1);
    }
    // Writing the read object must give back the text it came from, character for character.
    EXPECT_EQ(Written(read.get()), text);
    if (read->GetType() == TYPE_GROUP) {
      GroupObject* g = static_cast<GroupObject*>(read.get());
      // The read group's members are copied out before the group is released, then each is
      // deleted.
      std::vector<DrawObject*> readMembers(g->members, g->members + g->count);
      read.reset();
      for (DrawObject* m : readMembers) delete m;
    }
  }
  // Removing the group from the list deletes it before its members a and b are deleted by hand.
  objects.pop_back();
  delete a;
  delete b;
}

// Colour indices and line styles are kept as stored; drawing them is safe.
TEST(ElementsTest, OutOfRangeColoursAndStylesAreKeptAndDrawSafely) {
  // Opens a drawing target so that objects read with out-of-range values can be drawn and the
  // pixels inspected.
  DrawTarget target;
  ASSERT_TRUE(target.Open());
  for (const char* text :
       {"<OUTLINERECT x=10 y=10 width=30 height=30 fcolor=99 linewidth=2 linestyle=9>"
        "</OUTLINERECT>",
        "<LINE x=10 y=10 width=30 height=30 fcolor=-4 linewidth=2 linestyle=-1 arrowstyle=0>"
        "</LINE>",
        "<FILLEDCIRC x=10 y=10 width=30 height=30 fcolor=2147483647></FILLEDCIRC>",
        "<POLYLINES x=10 y=10 count=2 fcolor=40 linewidth=1 linestyle=6><pt x=1 y=1></pt>"
        "<pt x=50 y=50></pt></POLYLINES>"}) {
    SCOPED_TRACE(text);
    auto object = ObjectFromText(text, 0);
    ASSERT_NE(object, nullptr);
    // Drawn at scale 1 with no offset, after which Sync lets the pixmap be read.
    object->Draw(1.0f, 0, 0);
    target.Sync();
    // Fewer white pixels than the whole area means the object left some mark despite its
    // out-of-range colour or style.
    EXPECT_LT(target.CountAll(target.pixmap, target.white), target.width * target.height)
        << "something was drawn";
    target.Clear();
    // The written element must still carry an fcolor attribute after drawing.
    EXPECT_NE(Written(object.get()).find("fcolor="), std::string::npos);
  }
  auto kept = ObjectFromText("<OUTLINERECT x=1 y=1 width=3 height=3 fcolor=99 linestyle=9>"
                             "</OUTLINERECT>", 0);
  // The stored values 99 and 9 are kept as read and not pulled into range.
  EXPECT_EQ(static_cast<OutLineRect*>(kept.get())->fcolor, 99);
  EXPECT_EQ(static_cast<OutLineRect*>(kept.get())->linestyle, 9);
  target.Close();
}

}  // namespace
