// What a window shows: pictures at natural size cut at their elements' edges, the key colour
// left out of transparent pictures, clipping at the parent's client area, stacking of siblings,
// labels that size themselves to their text, and the raised bevel of a panel.

#include "tst_app_support.h"

#include <QFontMetrics>

#include <string_view>

namespace {

// One element of a test scene. A picture shows `grid`; a panel is filled with the colour of the
// grid's one letter, or has no colour of its own when the grid is empty.
struct Piece
{
    // The name steers everything: fieldFor picks the form field by it, showScene tells pictures
    // from panels by its "Image" or "Panel" prefix, and a child names its panel with it.
    std::string_view name; // Image1..Image4, Panel1, Panel2
    std::string_view parent = {};
    // Relative to the parent: a child at (2, 1) in a panel at (2, 2) appears at (4, 3) of the
    // client area.
    QRect bounds;
    // One string for each row of pixels, one letter for each pixel.
    QStringList grid;
    bool transparent = false;
    bool raised = false; // panels
};

using Scene = QList<Piece>;

// Maps a scene name to the form's field. Any name not listed ends up as Panel2, so a further
// element needs a branch of its own here.
FieldRef<TestForm> fieldFor(std::string_view name)
{
    if (name == "Image1")
        return &TestForm::Image1;
    if (name == "Image2")
        return &TestForm::Image2;
    if (name == "Image3")
        return &TestForm::Image3;
    if (name == "Image4")
        return &TestForm::Image4;
    if (name == "Panel1")
        return &TestForm::Panel1;
    return &TestForm::Panel2;
}

// This background is the letter s in the expected grids. The client area must stay large enough
// for the largest scene, the panel of 185 x 121.
constexpr TFormDef kSkyBlueForm{.Name = "TestForm",
                                .Caption = "Test",
                                .ClientWidth = 200,
                                .ClientHeight = 150,
                                .Color = clSkyBlue};

// The window of a scene on a sky-blue background, shown.
std::unique_ptr<TestForm> showScene(const Scene &scene)
{
    // The work takes two passes: the rows describe the elements in scene order, then the form is
    // built from them, and only then are there image objects to give pictures to.
    std::vector<LayoutRow<TestForm>> rows;
    for (const Piece &piece : scene) {
        const bool panel = piece.name.starts_with("Panel");
        ElementDef def{.Name = piece.name,
                       .Parent = piece.parent,
                       .Left = piece.bounds.x(),
                       .Top = piece.bounds.y(),
                       .Width = piece.bounds.width(),
                       .Height = piece.bounds.height()};
        if (panel) {
            // With an empty grid Color keeps its default, which is how a scene asks for a panel
            // without a colour of its own.
            if (!piece.grid.isEmpty())
                def.Color = letterTColor(piece.grid.front().front());
            def.BevelOuter = piece.raised ? TBevelCut::bvRaised : TBevelCut::bvNone;
        }
        rows.push_back({fieldFor(piece.name), def});
    }
    auto form = makeForm(rows, kSkyBlueForm);
    for (const Piece &piece : scene) {
        if (piece.name.starts_with("Image")) {
            // The cast is unchecked and relies on the name prefix, so only names that fieldFor
            // maps to an image field may begin with "Image".
            auto *image = static_cast<TImage *>(form->findComponent(piece.name));
            // setPicture wants a pointer, and pictureFromGrid's result is a temporary whose
            // address can't be taken; keepPicture turns it into an object that has one.
            image->setPicture(&keepPicture(pictureFromGrid(piece.grid)), piece.transparent);
        }
    }
    // QVERIFY returns without a value and so can't be used in a function returning a pointer.
    // Failure is passed on as null, and each caller checks the form with QVERIFY before touching
    // it.
    if (!showAndWait(*form))
        return nullptr;
    return form;
}

// A 5 x 5 picture whose bottom-left pixel, the key colour, is green, with green pixels inside
// it and on its edge.
const QStringList kGreenKeyed{
    "rrrrr", "rgrgr", "rrrrr", "rgrrr", "grrrr",
};

} // namespace

// Lets Qt Test keep a Scene in a data column. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Scene)

class TestAppDrawing : public QObject
{
    Q_OBJECT

private slots:
    void scene_data();
    void scene();
    void keyComesFromTheWholePicture();
    void raisedBevelOf185x121();
    void panelEdges_data();
    void panelEdges();
    void labelTakesTheSizeOfItsCaption();
    void labelBackground_data();
    void labelBackground();
};

// Each row gives a scene and the pixels it must produce. The expected grids reach at least one
// pixel past the elements on the right and at the bottom, so that drawing beyond an edge is
// noticed as well as drawing too little.
void TestAppDrawing::scene_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QStringList>("expected"); // the client area from (0, 0)

    // The key is the g at the picture's bottom-left, (0, 4). With transparency off it is drawn
    // like any other pixel and appears at (1, 5) of the client area.
    QTest::newRow("opaque picture: every pixel drawn, the key colour too")
        << Scene{{.name = "Image1", .bounds = {1, 1, 5, 5}, .grid = kGreenKeyed}}
        << QStringList{
               "sssssss", //
               "srrrrrs", //
               "srgrgrs", //
               "srrrrrs", //
               "srgrrrs", //
               "sgrrrrs", //
               "sssssss", //
           };
    // The green pixels (1, 1), (3, 1), (1, 3) and (0, 4) of the picture become sky at (2, 2), (4,
    // 2), (2, 4) and (1, 5).
    QTest::newRow("transparent: every key pixel left out, inside as on the edge")
        << Scene{{.name = "Image1",
                  .bounds = {1, 1, 5, 5},
                  .grid = kGreenKeyed,
                  .transparent = true}}
        << QStringList{
               "sssssss", //
               "srrrrrs", //
               "srsrsrs", //
               "srrrrrs", //
               "srsrrrs", //
               "ssrrrrs", //
               "sssssss", //
           };
    // The same four pixels must now be y, not s: a key pixel shows whatever was drawn before it,
    // not the window's background.
    QTest::newRow("transparent over an earlier picture: it shows through the key pixels")
        << Scene{{.name = "Image1", .bounds = {0, 0, 7, 7}, .grid = QStringList(7, "yyyyyyy")},
                 {.name = "Image2",
                  .bounds = {1, 1, 5, 5},
                  .grid = kGreenKeyed,
                  .transparent = true}}
        << QStringList{
               "yyyyyyys", //
               "yrrrrrys", //
               "yryryrys", //
               "yrrrrrys", //
               "yryrrrys", //
               "yyrrrrys", //
               "yyyyyyys", //
               "ssssssss", //
           };
    // The key here is the g that starts the last row, so one pixel drops out, at (1, 3), and every
    // w stays.
    QTest::newRow("white is drawn when the key is another colour")
        << Scene{{.name = "Image1",
                  .bounds = {1, 1, 3, 3},
                  .grid = {"wrw", "rwr", "gww"},
                  .transparent = true}}
        << QStringList{
               "sssss", //
               "swrws", //
               "srwrs", //
               "sswws", //
               "sssss", //
           };
    // The key is the g that starts the second row. The three g pixels vanish at (3, 1), (1, 2) and
    // (2, 2), while n and o keep their full colours.
    QTest::newRow("only the exact key colour is left out, nothing partly")
        << Scene{{.name = "Image1",
                  .bounds = {1, 1, 3, 2},
                  .grid = {"nog", "ggn"},
                  .transparent = true}}
        << QStringList{
               "sssss", //
               "snoss", //
               "sssns", //
               "sssss", //
           };
    // Image2 is 5 x 4 but its picture 3 x 2, so only columns 1 to 3 of rows 1 and 2 change. The
    // picture is neither stretched nor is the rest of the element filled.
    QTest::newRow("element larger than its picture: what lies beneath shows")
        << Scene{{.name = "Image1", .bounds = {0, 0, 5, 5}, .grid = QStringList(5, "yyyyy")},
                 {.name = "Image2", .bounds = {1, 1, 5, 4}, .grid = {"rbr", "brb"}}}
        << QStringList{
               "yyyyys", //
               "yrbrys", //
               "ybrbys", //
               "yyyyys", //
               "yyyyys", //
               "ssssss", //
           };
    // The element shows the first 3 columns and 2 rows of a 5 x 4 picture. Scaling would bring in
    // the r and b rows from below, which must not appear.
    QTest::newRow("picture larger than its element: cut at the right and bottom edges")
        << Scene{{.name = "Image1",
                  .bounds = {1, 1, 3, 2},
                  .grid = {"rbrbr", "brbrb", "rrrrr", "bbbbb"}}}
        << QStringList{
               "ssssss", //
               "srbrss", //
               "sbrbss", //
               "ssssss", //
               "ssssss", //
           };
    // Picture pixel (x, y) lands at (x - 2, y - 1), so the first one visible is (2, 1), the g of
    // "brgy". Four pixels remain: g and y above m and b.
    QTest::newRow("negative Left and Top: cut at the client area")
        << Scene{{.name = "Image1", .bounds = {-2, -1, 4, 3}, .grid = {"rbkw", "brgy", "mmmb"}}}
        << QStringList{
               "gys", //
               "mbs", //
               "sss", //
           };
    // The child's corner is at (-3 + 2, -2 + 1) = (-1, -1), so just its bottom-right pixel, the r
    // of "br", is visible, at (0, 0). The panel itself covers columns and rows 0 to 2.
    QTest::newRow("panel at negative Left and Top: only its inside part, children in its area")
        << Scene{{.name = "Panel1", .bounds = {-3, -2, 6, 5}, .grid = {"y"}},
                 {.name = "Image1",
                  .parent = "Panel1",
                  .bounds = {2, 1, 2, 2},
                  .grid = {"rb", "br"}}}
        << QStringList{
               "ryys", //
               "yyys", //
               "yyys", //
               "ssss", //
           };
    // The child starts at (4, 3) and would reach column 7 and row 6, but the panel ends at column
    // 5 and row 4. A 2 x 2 corner of it is left.
    QTest::newRow("child reaching past its panel's edge: cut at the panel")
        << Scene{{.name = "Panel1", .bounds = {2, 2, 4, 3}, .grid = {"y"}},
                 {.name = "Image1",
                  .parent = "Panel1",
                  .bounds = {2, 1, 4, 4},
                  .grid = QStringList(4, "rrrr")}}
        << QStringList{
               "ssssssss", //
               "ssssssss", //
               "ssyyyyss", //
               "ssyyrrss", //
               "ssyyrrss", //
               "ssssssss", //
           };
    // Between two pictures of one parent the scene order decides: the later one takes the shared
    // pixels, columns and rows 2 to 3.
    QTest::newRow("later picture over an earlier one")
        << Scene{{.name = "Image1", .bounds = {1, 1, 3, 3}, .grid = QStringList(3, "rrr")},
                 {.name = "Image2", .bounds = {2, 2, 3, 3}, .grid = QStringList(3, "bbb")}}
        << QStringList{
               "ssssss", //
               "srrrss", //
               "srbbbs", //
               "srbbbs", //
               "ssbbbs", //
               "ssssss", //
           };
    // Between a panel and a picture of the same parent the order does not decide: the panel keeps
    // the shared pixels although the picture comes later. The next row swaps the two and expects
    // the same grid.
    QTest::newRow("panel over a picture created after it")
        << Scene{{.name = "Panel1", .bounds = {1, 1, 3, 3}, .grid = {"y"}},
                 {.name = "Image1", .bounds = {2, 2, 3, 3}, .grid = QStringList(3, "rrr")}}
        << QStringList{
               "ssssss", //
               "syyyss", //
               "syyyrs", //
               "syyyrs", //
               "ssrrrs", //
               "ssssss", //
           };
    QTest::newRow("panel over a picture created before it")
        << Scene{{.name = "Image1", .bounds = {2, 2, 3, 3}, .grid = QStringList(3, "rrr")},
                 {.name = "Panel1", .bounds = {1, 1, 3, 3}, .grid = {"y"}}}
        << QStringList{
               "ssssss", //
               "syyyss", //
               "syyyrs", //
               "syyyrs", //
               "ssrrrs", //
               "ssssss", //
           };
    // Among panels the order counts again, so the shared pixels (2, 2) to (3, 3) go to Panel2.
    QTest::newRow("later panel over an earlier one")
        << Scene{{.name = "Panel1", .bounds = {1, 1, 3, 3}, .grid = {"y"}},
                 {.name = "Panel2", .bounds = {2, 2, 3, 3}, .grid = {"m"}}}
        << QStringList{
               "ssssss", //
               "syyyss", //
               "symmms", //
               "symmms", //
               "ssmmms", //
               "ssssss", //
           };
    // The key is the w that starts "wrr". Its pixels show the b of the picture beneath, not the
    // panel's y, so both pictures must be drawn in order inside the panel.
    QTest::newRow("transparent sprite over a picture in a panel")
        << Scene{{.name = "Panel1", .bounds = {0, 0, 6, 6}, .grid = {"y"}},
                 {.name = "Image1",
                  .parent = "Panel1",
                  .bounds = {1, 1, 4, 4},
                  .grid = QStringList(4, "bbbb")},
                 {.name = "Image2",
                  .parent = "Panel1",
                  .bounds = {2, 2, 3, 3},
                  .grid = {"rwr", "wrw", "wrr"},
                  .transparent = true}}
        << QStringList{
               "yyyyyys", //
               "ybbbbys", //
               "ybrbrys", //
               "ybbrbys", //
               "ybbrrys", //
               "yyyyyys", //
               "sssssss", //
           };
}

void TestAppDrawing::scene()
{
    QFETCH(Scene, scene);
    QFETCH(QStringList, expected);
    const auto form = showScene(scene);
    QVERIFY(form);
    COMPARE_GRID(grabClient(*form), QPoint(0, 0), expected);
}

void TestAppDrawing::keyComesFromTheWholePicture()
{
    // A 57 x 3 element showing the top-left corner of a 3000 x 15 strip. The strip's key is its
    // pixel in column 0, row 14 (white), which the element does not show; the element's own
    // bottom-left pixel (column 0, row 2) is green and must be drawn.
    pictures::Picture strip(3000, 15, {255, 0, 0});
    // White marks the key at the strip's bottom-left; the next three white pixels lie inside the
    // visible part and must turn to sky.
    strip.setPixel(0, 14, pictures::kWhite);
    strip.setPixel(0, 0, pictures::kWhite);
    strip.setPixel(30, 1, pictures::kWhite);
    strip.setPixel(56, 2, pictures::kWhite);
    // These two greens would be the ones left out if the key were taken from the visible 57 x 3
    // part, whose bottom-left pixel is the first of them.
    strip.setPixel(0, 2, {0, 255, 0});
    strip.setPixel(55, 2, {0, 255, 0});

    // The one-pixel grid only gets the element built and shown; the strip replaces it below.
    const Scene scene{{.name = "Image1", .bounds = {10, 20, 57, 3}, .grid = {"w"}}};
    const auto form = showScene(scene);
    QVERIFY(form);
    form->Image1->setPicture(&keepPicture(strip), true);
    // The window has already been shown with the first picture, so the client area is asked to
    // repaint after the change.
    clientWidgetOf(form)->update();
    const QImage shown = grabClient(*form);

    const QColor sky = letterColour('s');
    QCOMPARE(shown.pixelColor(10 + 0, 20 + 0), sky);  // white: the key
    QCOMPARE(shown.pixelColor(10 + 30, 20 + 1), sky); // white: the key
    // Column 56 is the last the element shows, so this also checks that the key is left out right
    // up to the edge.
    QCOMPARE(shown.pixelColor(10 + 56, 20 + 2), sky); // white: the key
    QCOMPARE(shown.pixelColor(10 + 0, 20 + 2), QColor(0, 255, 0));
    QCOMPARE(shown.pixelColor(10 + 55, 20 + 2), QColor(0, 255, 0));
    QCOMPARE(shown.pixelColor(10 + 1, 20 + 0), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(10 + 56, 20 + 0), QColor(255, 0, 0));
    // Cut at the element's right and bottom edges.
    QCOMPARE(shown.pixelColor(10 + 57, 20 + 0), sky);
    QCOMPARE(shown.pixelColor(10 + 0, 20 + 3), sky);
}

void TestAppDrawing::raisedBevelOf185x121()
{
    // The panel has the window's own colour, so nothing but the bevel can set it apart from the
    // background.
    const Scene scene{
        {.name = "Panel1", .bounds = {0, 0, 185, 121}, .grid = {"s"}, .raised = true}};
    const auto form = showScene(scene);
    QVERIFY(form);
    // The panel's widget is grabbed by itself, so coordinates count from the panel's corner.
    // Converting to RGB32 gives opaque pixels that compare directly with the colours below.
    const QImage panel =
        widgetOf(form->Panel1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(panel.size(), QSize(185, 121));

    const QColor highlight = colorToQColor(clBtnHighlight);
    const QColor shadow = colorToQColor(clBtnShadow);
    const QColor sky(166, 202, 240);
    // The three must differ, or the edges could not be told apart.
    QVERIFY(highlight != shadow && highlight != sky && shadow != sky);

    // The highlight stops one pixel short at both ends: the shadow owns the whole right column and
    // bottom row, so the corners (184, 0) and (0, 120) are shadow.
    for (int x = 0; x <= 183; ++x)
        QCOMPARE(panel.pixelColor(x, 0), highlight);
    for (int y = 0; y <= 119; ++y)
        QCOMPARE(panel.pixelColor(0, y), highlight);
    for (int y = 0; y <= 120; ++y)
        QCOMPARE(panel.pixelColor(184, y), shadow);
    for (int x = 0; x <= 184; ++x)
        QCOMPARE(panel.pixelColor(x, 120), shadow);
    // Everything within the one-pixel border, 183 x 119 pixels, must be plain panel colour. A
    // plain comparison would not say which pixel failed, so the message gives its place and
    // colour.
    for (int y = 1; y <= 119; ++y) {
        for (int x = 1; x <= 183; ++x) {
            if (panel.pixelColor(x, y) != sky)
                QFAIL(qPrintable(QStringLiteral("inside pixel (%1, %2) is %3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(panel.pixelColor(x, y).name())));
        }
    }
}

// The bevel again on a panel small enough to spell out, with the corners shared out as on the
// large one: the top row is hhhhd and the bottom row all d.
void TestAppDrawing::panelEdges_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QStringList>("expected");

    // h: highlight, d: shadow.
    QTest::newRow("raised 5 x 4")
        << Scene{{.name = "Panel1", .bounds = {1, 1, 5, 4}, .grid = {"y"}, .raised = true}}
        << QStringList{
               "sssssss", //
               "shhhhds", //
               "shyyyds", //
               "shyyyds", //
               "sddddds", //
               "sssssss", //
           };
    QTest::newRow("no bevel 5 x 4: all its colour")
        << Scene{{.name = "Panel1", .bounds = {1, 1, 5, 4}, .grid = {"y"}}}
        << QStringList{
               "sssssss", //
               "syyyyys", //
               "syyyyys", //
               "syyyyys", //
               "syyyyys", //
               "sssssss", //
           };
    QTest::newRow("no colour given: the button face, not the window's colour")
        << Scene{{.name = "Panel1", .bounds = {1, 1, 5, 4}, .grid = {}}}
        << QStringList{
               "sssssss", //
               "sfffffs", //
               "sfffffs", //
               "sfffffs", //
               "sfffffs", //
               "sssssss", //
           };
    // The child at (0, 0) replaces the first two highlight pixels of the top row: a child's
    // coordinates start at the panel's outer corner, not inside the bevel.
    QTest::newRow("raised, a picture over the bevel (children use the whole area)")
        << Scene{{.name = "Panel1", .bounds = {1, 1, 5, 4}, .grid = {"y"}, .raised = true},
                 {.name = "Image1", .parent = "Panel1", .bounds = {0, 0, 2, 1}, .grid = {"rb"}}}
        << QStringList{
               "sssssss", //
               "srbhhds", //
               "shyyyds", //
               "shyyyds", //
               "sddddds", //
               "sssssss", //
           };
}

void TestAppDrawing::panelEdges()
{
    QFETCH(Scene, scene);
    QFETCH(QStringList, expected);
    const auto form = showScene(scene);
    QVERIFY(form);
    COMPARE_GRID(grabClient(*form), QPoint(0, 0), expected);
}

namespace {

// The labels and the QFontMetrics that predicts their width both use this one definition; they
// have to agree or the expected sizes mean nothing.
constexpr TFontDef kLabelFont{.Name = "Times New Roman", .Height = -16, .Bold = true};

// The label's Width of 73 is only what the layout states; the test expects the width measured from
// the caption instead. Its Left and Top count from the panel, which is why Top stays 13 although
// the panel is at 20.
constexpr LayoutRow<TestForm> kLabelRows[] = {
    {&TestForm::Panel1,
     {.Name = "Panel1", .Left = 0, .Top = 20, .Width = 185, .Height = 121, .Color = clSkyBlue}},
    {&TestForm::Label1,
     {.Name = "Label1",
      .Parent = "Panel1",
      .Left = 57,
      .Top = 13,
      .Width = 73,
      .Height = 19,
      .Font = kLabelFont,
      .Caption = "Napětí: 0V"}},
};

} // namespace

// The form is never shown here, so the size has to be right after loading and straight after each
// SetCaption, without waiting for a paint.
void TestAppDrawing::labelTakesTheSizeOfItsCaption()
{
    const auto form = makeForm(kLabelRows);
    const QFontMetrics metrics(fontToQFont(kLabelFont));
    const QString first = QStringLiteral("Napětí: 0V");
    const QString longer = QStringLiteral("Napětí: 0V, 1V, 2V a 3V");

    // Loading the layout sizes it to its caption; Left and Top are the layout's. A line of bold
    // 16-pixel Times New Roman (or its stand-in) is 19 pixels high, descenders included.
    QCOMPARE(toQRect(form->Label1->BoundsRect()),
             QRect(57, 13, metrics.horizontalAdvance(first), 19));
    // Makes sure the longer caption really needs more room; otherwise the next check could pass
    // with a label that never changed its size.
    QVERIFY(metrics.horizontalAdvance(longer) > metrics.horizontalAdvance(first));

    form->Label1->SetCaption(longer.toStdString());
    QCOMPARE(qstr(form->Label1->Caption()), longer);
    QCOMPARE(toQRect(form->Label1->BoundsRect()),
             QRect(57, 13, metrics.horizontalAdvance(longer), 19));

    // The label must shrink too, and a ring above a capital must not change the line height of 19.
    form->Label1->SetCaption("Ů");
    QCOMPARE(toQRect(form->Label1->BoundsRect()),
             QRect(57, 13, metrics.horizontalAdvance(QStringLiteral("Ů")), 19));
}

void TestAppDrawing::labelBackground_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QChar>("atCorner"); // the label's top-left pixel, above the small letters

    // The label's row sets no Color, so the s expected here can come only from the panel, its
    // parent, although the red picture lies directly beneath.
    QTest::newRow("opaque: its rectangle in its colour (the panel's)") << false << QChar('s');
    QTest::newRow("transparent: the picture beneath shows") << true << QChar('r');
}

void TestAppDrawing::labelBackground()
{
    QFETCH(bool, transparent);
    QFETCH(QChar, atCorner);
    // The label at (20, 15) lies on the picture, which covers (10, 10) to (109, 49) of the panel.
    // The label gives no Width or Height and relies on being sized to its caption.
    const LayoutRow<TestForm> rows[] = {
        {&TestForm::Panel1,
         {.Name = "Panel1", .Left = 0, .Top = 0, .Width = 185, .Height = 121, .Color = clSkyBlue}},
        {&TestForm::Image1,
         {.Name = "Image1", .Parent = "Panel1", .Left = 10, .Top = 10, .Width = 100, .Height = 40}},
        {&TestForm::Label1,
         {.Name = "Label1",
          .Parent = "Panel1",
          .Left = 20,
          .Top = 15,
          .Transparent = transparent,
          .Font = kLabelFont,
          .Caption = "ano"}},
    };
    auto form = makeForm(rows);
    form->Image1->setPicture(&keepPicture(solidPicture(100, 40, 'r')), false);
    QVERIFY(showAndWait(*form));
    const QImage shown = grabClient(*form);

    // BoundsRect is relative to the panel. It serves directly as a position in the grabbed client
    // area only because the panel sits at (0, 0).
    const QRect label = toQRect(form->Label1->BoundsRect());
    QCOMPARE(shown.pixelColor(label.topLeft()), letterColour(atCorner));
    QCOMPARE(shown.pixelColor(label.topRight()), letterColour(atCorner));
    // The caption is drawn in the window-text colour somewhere inside the rectangle.
    int textPixels = 0;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // Only nearly black pixels count, with all three channels below 64, so smoothed letter
            // edges that blend into the background are passed over.
            textPixels += (c.red() < 64 && c.green() < 64 && c.blue() < 64) ? 1 : 0;
        }
    }
    // How many pixels the letters cover depends on the font found, so a low bound is checked and
    // not an exact number.
    QVERIFY2(textPixels > 20, qPrintable(QString::number(textPixels)));
    // Outside the label the picture is untouched.
    QCOMPARE(shown.pixelColor(label.left() - 1, label.top()), letterColour('r'));
}

int main(int argc, char **argv)
{
    return runAppTest<TestAppDrawing>(argc, argv);
}

#include "tst_app_drawing.moc"
