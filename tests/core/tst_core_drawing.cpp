// Compositing a client area: background, pictures with and without their key colour, clipping,
// stacking, the panel bevel and labels, drawn onto the software surface.

#include "CoreSupport.h"

namespace {

struct DrawingCase
{
    const char *name;
    Rect bounds;  // Image1's element
    Grid picture; // Image1's picture
    bool transparent;
    Grid expected; // the 8 x 4 top-left corner of a white window
};

class Drawing : public ::testing::TestWithParam<DrawingCase>
{
protected:
    FakeHost host;
};

TEST_P(Drawing, PictureOnWhiteWindow)
{
    const DrawingCase &c = GetParam();
    const LayoutRow<TestForm> rows[] = {{&TestForm::Image1,
                                         {.Name = "Image1",
                                          .Left = c.bounds.x,
                                          .Top = c.bounds.y,
                                          .Width = c.bounds.width,
                                          .Height = c.bounds.height}}};
    auto form = makeForm(rows);
    form->Image1->setPicture(gridPicture(c.picture), c.transparent);
    const SoftwareSurface surface = paintAll(*form, 20, 10);
    EXPECT_EQ(surfaceGrid(surface, {0, 0}, 8, 4), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Drawing,
    ::testing::Values(DrawingCase{"opaque_at_natural_size",
                                  {1, 1, 3, 2},
                                  {"rgb", "byk"},
                                  false,
                                  {"wwwwwwww", "wrgbwwww", "wbykwwww", "wwwwwwww"}},
                      DrawingCase{"cut_at_element_edges",
                                  {0, 0, 2, 1},
                                  {"rgb", "byk"},
                                  false,
                                  {"rgwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww"}},
                      DrawingCase{"element_larger_shows_beneath",
                                  {0, 0, 6, 4},
                                  {"rg", "by"},
                                  false,
                                  {"rgwwwwww", "bywwwwww", "wwwwwwww", "wwwwwwww"}},
                      DrawingCase{"negative_position_cut_at_client_area",
                                  {-1, -1, 3, 3},
                                  {"rgb", "byk", "kkg"},
                                  false,
                                  {"ykwwwwww", "kgwwwwww", "wwwwwwww", "wwwwwwww"}},
                      // Key: the bottom-left pixel (b); every b is left out, wherever it lies.
                      DrawingCase{"key_left_out_everywhere",
                                  {0, 0, 4, 2},
                                  {"brgb", "bgbr"},
                                  true,
                                  {"wrgwwwww", "wgwrwwww", "wwwwwwww", "wwwwwwww"}},
                      // A colour one step from the key is drawn fully.
                      DrawingCase{"near_key_colour_drawn",
                                  {0, 0, 3, 2},
                                  {"gng", "gyg"},
                                  true,
                                  {"wnwwwwww", "wywwwwww", "wwwwwwww", "wwwwwwww"}}),
    [](const auto &info) { return std::string(info.param.name); });

class Compositing : public ::testing::Test
{
protected:
    FakeHost host;
};

// A 57 x 3 element onto the top-left of a 3000 x 15 transparent picture takes its key from
// row 14, which it does not show.
TEST_F(Compositing, KeyFromBottomLeftOutsideTheElement)
{
    pictures::Picture strip(3000, 15, {255, 0, 0});
    strip.setPixel(0, 14, {255, 0, 0}); // key red: the whole shown part is left out ...
    strip.setPixel(5, 1, {0, 0, 255});  // ... but this pixel
    static const pictures::Picture kept = strip;
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Image1, {.Name = "Image1", .Left = 2, .Top = 2, .Width = 57, .Height = 3}}};
    auto form =
        makeForm(rows, {.Name = "F", .ClientWidth = 80, .ClientHeight = 10, .Color = clWhite});
    form->Image1->setPicture(&kept, true);
    const SoftwareSurface surface = paintAll(*form, 80, 10);
    EXPECT_EQ(surface.pixel(7, 3), (Colour{0, 0, 255}));
    EXPECT_EQ(surface.pixel(2, 2), (Colour{255, 255, 255}));
    EXPECT_EQ(surface.pixel(58, 4), (Colour{255, 255, 255}));
    ASSERT_TRUE(form->Image1->keyColour().has_value());
    EXPECT_EQ(*form->Image1->keyColour(), (Colour{255, 0, 0}));
}

TEST_F(Compositing, LaterSiblingCoversEarlier)
{
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Image1, {.Name = "Image1", .Left = 0, .Top = 0, .Width = 3, .Height = 1}},
        {&TestForm::Image2, {.Name = "Image2", .Left = 1, .Top = 0, .Width = 3, .Height = 1}},
    };
    auto form = makeForm(rows);
    form->Image1->setPicture(solidPicture(3, 1, 'r'), false);
    form->Image2->setPicture(solidPicture(3, 1, 'g'), false);
    EXPECT_EQ(surfaceGrid(paintAll(*form, 20, 10), {0, 0}, 5, 1), Grid{"rgggw"});
    form->Image2->SetVisible(false);
    EXPECT_EQ(surfaceGrid(paintAll(*form, 20, 10), {0, 0}, 5, 1), Grid{"rrrww"});
}

// The window's background is not filled under an opaque picture, only around it; under a
// transparent one, or beyond a picture smaller than its element, it is.
TEST_F(Compositing, OpaquePicturesAreNotFilledFirst)
{
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Image1, {.Name = "Image1", .Left = 2, .Top = 2, .Width = 6, .Height = 3}},
        {&TestForm::Image2, {.Name = "Image2", .Left = 10, .Top = 0, .Width = 4, .Height = 4}},
    };
    auto form = makeForm(rows);
    form->Image1->setPicture(solidPicture(4, 3, 'r'), false); // covers 4 x 3 of 6 x 3
    form->Image2->setPicture(solidPicture(4, 4, 'g'), true);
    paintAll(*form, 20, 10);
    EXPECT_EQ(form->backgroundFills.area(), 20 * 10 - 4 * 3);
    EXPECT_FALSE(form->backgroundFills.contains({2, 2}));
    EXPECT_FALSE(form->backgroundFills.contains({5, 4}));
    EXPECT_TRUE(form->backgroundFills.contains({6, 2}));
    EXPECT_TRUE(form->backgroundFills.contains({10, 0}));
}

// Painting only part of the area touches nothing outside it.
TEST_F(Compositing, PaintsOnlyTheAreaAsked)
{
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Image1, {.Name = "Image1", .Left = 0, .Top = 0, .Width = 20, .Height = 10}}};
    auto form = makeForm(rows);
    form->Image1->setPicture(solidPicture(20, 10, 'r'), false);
    SoftwareSurface surface(20, 10, letterColour('z'));
    Region area(Rect{3, 2, 2, 2});
    area.add(Rect{10, 5, 1, 1});
    form->paintClient(surface, area);
    EXPECT_EQ(surfaceGrid(surface, {2, 1}, 4, 4), (Grid{"zzzz", "zrrz", "zrrz", "zzzz"}));
    EXPECT_EQ(surface.pixel(10, 5), letterColour('r'));
    EXPECT_EQ(surface.pixel(11, 5), letterColour('z'));
    EXPECT_EQ(surface.picturePixels(), 5);
}

// A window and its panels painted on one surface, one part at a time, as the page repaints
// what an event marked: each part equals the whole scene painted at once, and nothing outside
// it changes, neither a picture reaching past the part nor a panel over it. A hidden panel
// shows what lies beneath.
TEST_F(Compositing, SceneAreaOnOneSurface)
{
    auto form = makeForm(kPanelScene);
    form->Image1->setPicture(solidPicture(20, 10, 'r'), false);
    form->Image2->setPicture(solidPicture(9, 2, 'g'), false);
    SoftwareSurface whole(20, 10, letterColour('z'));
    paintScene(*form, whole);
    EXPECT_EQ(surfaceGrid(whole, {0, 0}, 17, 7), (Grid{"rrrrrrrrrrrrrrrrr", //
                                                       "rrrrrrrrrrrrrrrrr", //
                                                       "rrrrssssssrrrrrrr", //
                                                       "rrrrggggggrrrrrrr", //
                                                       "rrrrggggggrrrrrrr", //
                                                       "rrrrssssssrrrrrrr", //
                                                       "rrrrrrrrrrrrrrrrr"}));

    const Rect areas[] = {
        {3, 1, 10, 3}, // across the panel's edge and its picture, onto the hidden panel
        {5, 3, 2, 2},  // inside the panel's picture
        {8, 0, 4, 8},  // the picture's cut end, the panel's right edge
        {13, 2, 3, 4}, // the hidden panel alone
    };
    for (const Rect &part : areas) {
        SCOPED_TRACE(testing::Message()
                     << part.x << "," << part.y << " " << part.width << "x" << part.height);
        SoftwareSurface surface(20, 10, letterColour('z'));
        paintScene(*form, surface, Region(part));
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                const Colour expected =
                    part.contains({x, y}) ? whole.pixel(x, y) : letterColour('z');
                ASSERT_EQ(surface.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

// A raised panel of 185 x 121: highlight on row 0 (x 0..183) and column 0 (y 0..119), shadow
// on column 184 and row 120, the colour inside.
TEST_F(Compositing, RaisedBevel)
{
    const LayoutRow<TestForm> rows[] = {{&TestForm::Panel1,
                                         {.Name = "Panel1",
                                          .Width = 185,
                                          .Height = 121,
                                          .Color = clSkyBlue,
                                          .BevelOuter = TBevelCut::bvRaised}}};
    auto form = makeForm(rows);
    const SoftwareSurface s = paintAll(*form->Panel1, 185, 121);
    const Colour hi = colourOf(clBtnHighlight), sh = colourOf(clBtnShadow), sky = letterColour('s');
    EXPECT_EQ(s.pixel(0, 0), hi);
    EXPECT_EQ(s.pixel(183, 0), hi);
    EXPECT_EQ(s.pixel(0, 119), hi);
    EXPECT_EQ(s.pixel(184, 0), sh);
    EXPECT_EQ(s.pixel(184, 120), sh);
    EXPECT_EQ(s.pixel(0, 120), sh);
    EXPECT_EQ(s.pixel(1, 1), sky);
    EXPECT_EQ(s.pixel(183, 119), sky);
    for (int x = 0; x < 184; ++x)
        ASSERT_EQ(s.pixel(x, 0), hi) << x;
    for (int y = 0; y < 121; ++y)
        ASSERT_EQ(s.pixel(184, y), sh) << y;
}

TEST_F(Compositing, FlatPanelIsAllColour)
{
    const LayoutRow<TestForm> rows[] = {{&TestForm::Panel1,
                                         {.Name = "Panel1",
                                          .Width = 4,
                                          .Height = 3,
                                          .Color = clSkyBlue,
                                          .BevelOuter = TBevelCut::bvNone}}};
    auto form = makeForm(rows);
    EXPECT_EQ(surfaceGrid(paintAll(*form->Panel1, 4, 3), {0, 0}, 4, 3),
              (Grid{"ssss", "ssss", "ssss"}));
}

// A label fills its rectangle with its colour (its parent's with ParentColor) unless
// transparent, and asks for its text at its top-left corner, clipped to the area.
TEST_F(Compositing, LabelFillAndText)
{
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Panel1,
         {.Name = "Panel1",
          .Width = 20,
          .Height = 10,
          .Color = clSkyBlue,
          .BevelOuter = TBevelCut::bvNone}},
        {&TestForm::Label1,
         {.Name = "Label1", .Parent = "Panel1", .Left = 1, .Top = 2, .Caption = "ab"}},
    };
    auto form = makeForm(rows);
    form->Panel1->setColor(letterTColor('g'));
    const SoftwareSurface s = paintAll(*form->Panel1, 20, 10);
    // AutoSize: 2 letters of the fixed measure, one line high.
    EXPECT_EQ(form->Label1->BoundsRect(),
              (Rect{1, 2, 2 * FixedTextMeasure::kPx,
                    FixedTextMeasure::kAscent + FixedTextMeasure::kDescent}));
    EXPECT_EQ(s.pixel(1, 2), letterColour('g'));
    ASSERT_EQ(s.textRequests().size(), 1u);
    EXPECT_EQ(s.textRequests()[0].text, "ab");
    EXPECT_EQ(s.textRequests()[0].at, (Point{1, 2}));
    EXPECT_EQ(s.textRequests()[0].clip, form->Label1->BoundsRect() & (Rect{0, 0, 20, 10}));
    EXPECT_EQ(s.textRequests()[0].font.Name, "MS Sans Serif");
    EXPECT_EQ(s.textRequests()[0].colour, colourOf(clWindowText));
}

TEST_F(Compositing, DisabledLabelTextIsGrey)
{
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Label1,
         {.Name = "Label1", .Enabled = false, .Transparent = true, .Caption = "x"}}};
    auto form = makeForm(rows);
    const SoftwareSurface s = paintAll(*form, 20, 10);
    ASSERT_EQ(s.textRequests().size(), 1u);
    EXPECT_EQ(s.textRequests()[0].colour, colourOf(clBtnShadow));
    EXPECT_EQ(s.pixel(0, 0), letterColour('w')); // transparent: the window shows
}

// A label's colour and font are resolved once, in the element: its own, or its parent's up to
// the window.
TEST_F(Compositing, ParentColourAndFontResolution)
{
    constexpr TFontDef bold{.Name = "Times New Roman", .Height = -16, .Bold = true};
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Panel1, {.Name = "Panel1", .Width = 10, .Height = 10, .Font = bold}},
        {&TestForm::Label1, {.Name = "Label1", .Parent = "Panel1", .Caption = "a"}},
        {&TestForm::Label1, {.Name = "Label2", .Color = clSkyBlue, .Caption = "b"}},
    };
    auto form = makeForm(rows);
    auto *inPanel = static_cast<TLabel *>(form->findComponent("Label1"));
    EXPECT_EQ(inPanel->Font(), bold);
    EXPECT_EQ(inPanel->Color(), clBtnFace); // the panel's own default
    EXPECT_EQ(form->Label1->Font(), kTestFormDef.Font);
    EXPECT_EQ(form->Label1->Color(), clSkyBlue);
}

TEST(Region, SubtractAndAddKeepRectanglesApart)
{
    Region r(Rect{0, 0, 10, 10});
    r.subtract({2, 2, 3, 3});
    EXPECT_EQ(r.area(), 91);
    EXPECT_FALSE(r.contains({3, 3}));
    r.add({0, 0, 10, 10});
    EXPECT_EQ(r.area(), 100);
    r.intersect({5, 5, 10, 10});
    EXPECT_EQ(r.area(), 25);
    for (std::size_t i = 0; i < r.rects().size(); ++i)
        for (std::size_t j = i + 1; j < r.rects().size(); ++j)
            EXPECT_FALSE(r.rects()[i].intersects(r.rects()[j]));
}

} // namespace
