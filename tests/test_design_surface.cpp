// The design surface in the running designer: Qt Test mouse and key events on EditForm and the
// key sink, the palette, the Edit commands, and undo and redo of every surface edit compared as
// page streams byte for byte.
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolBar>

#include "DesignerTestSupport.h"
#include "designer/EditForm.h"
#include "designer/SurfaceCommands.h"
#include "objects/ObjectControl.h"
#include "player/PageObjects.h"

namespace {

// Depth first, returning the first match; the starting object itself is never compared.
TAuObject* Find(TAuObject& at, const QString& name) {
  for (const auto& child : at.Objects) {
    if (child->ObjectName == name) return child.get();
    if (TAuObject* found = Find(*child, name)) return found;
  }
  return nullptr;
}

// Only direct children, in stored order, which the z-order checks compare by index.
QStringList Names(const TAuObject& container) {
  QStringList names;
  for (const auto& child : container.Objects) names << child->ObjectName;
  return names;
}

class DesignSurface : public DesignerTest {
 protected:
  // A 640 × 480 page: two buttons, a panel holding a button, a locked label, a group box, a
  // small panel, two shapes, and a notebook of two sheets each holding a button.
  TMainForm& StartSurface() {
    TPageData page = MakePage(QStringLiteral("Surface"));
    page.Width = 656;
    page.Height = 531;
    TAuObject& root = *page.PanelObject;
    AddObject(root, otStandardButton, QStringLiteral("A"), {40, 40, 80, 30});
    AddObject(root, otStandardButton, QStringLiteral("B"), {40, 100, 80, 30});
    TAuObject& box = AddObject(root, otPanel, QStringLiteral("Box"), {200, 40, 200, 150});
    AddObject(box, otStandardButton, QStringLiteral("Inner"), {16, 16, 80, 30});
    AddObject(root, otSimpleText, QStringLiteral("Fixed"), {40, 200, 80, 30}).Locked = true;
    AddObject(root, otGroupBox, QStringLiteral("Group"), {300, 220, 150, 100});
    AddObject(root, otPanel, QStringLiteral("Small"), {500, 20, 30, 20});
    AddObject(root, otShape, QStringLiteral("S1"), {100, 50, 40, 20});
    AddObject(root, otShape, QStringLiteral("S2"), {150, 80, 40, 20});
    TAuObject& book = AddObject(root, otTabNotebook, QStringLiteral("Book"), {40, 300, 200, 120});
    AddObject(AddObject(book, otTabSheet, QStringLiteral("Sheet1"), {0, 0, 10, 10}), otStandardButton,
              QStringLiteral("OnSheet1"), {8, 8, 60, 24});
    AddObject(AddObject(book, otTabSheet, QStringLiteral("Sheet2"), {0, 0, 10, 10}), otStandardButton,
              QStringLiteral("OnSheet2"), {8, 8, 60, 24});
    // The order of the objects is set once here, after all the objects are added, before the page
    // is written.
    ReSetObjectsOrder(root);
    const QString file = WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("Home"), std::move(page)}});
    TMainForm& form = Start(file);
    // The surface is usable only once EditForm is visible and a page is loaded, which is when
    // Root() turns non-null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.EditForm->isVisible() && Root(); }));
    return form;
  }

  TEditForm& Edit() { return *Form->EditForm; }
  // Null until a page is loaded, which the wait in StartSurface relies on.
  TAuObject* Root() { return State().LoadedPage() ? State().EditPage().PanelObject() : nullptr; }
  TAuObject& Obj(const QString& name) {
    TAuObject* o = Find(*Root(), name);
    EXPECT_NE(o, nullptr) << name.toStdString();
    return *o;
  }
  QRect Rect(const QString& name) { return Surface::Bounds(Obj(name)); }
  // The loaded page written out as bytes; undo and redo are judged by comparing these byte for
  // byte.
  QByteArray Stream() {
    QByteArray bytes;
    EXPECT_TRUE(State().PageBytes(*State().LoadedPage(), bytes));
    return bytes;
  }
  QStringList SelectedNames() {
    QStringList names;
    for (TAuObject* o : State().Selection().ObjectsUnder(*Root())) names << o->ObjectName;
    // Sorted, so checks do not depend on the order in which objects were selected.
    names.sort();
    return names;
  }

  // Mouse input at surface points.
  QPoint At(QPoint p) { return p + Edit().SurfaceOrigin(); }
  void Press(QPoint p, Qt::KeyboardModifiers m = {}) { QTest::mousePress(&Edit(), Qt::LeftButton, m, At(p)); }
  void Release(QPoint p, Qt::KeyboardModifiers m = {}) { QTest::mouseRelease(&Edit(), Qt::LeftButton, m, At(p)); }
  void MoveHeld(QPoint p) {
    // Built by hand so the move reports the left button as held while no button changes.
    QMouseEvent e(QEvent::MouseMove, QPointF(At(p)), Edit().mapToGlobal(QPointF(At(p))), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&Edit(), &e);
  }
  void Click(QPoint p, Qt::KeyboardModifiers m = {}) {
    Press(p, m);
    Release(p, m);
  }
  void Drag(QPoint from, std::initializer_list<QPoint> path, Qt::KeyboardModifiers m = {}) {
    Press(from, m);
    QPoint last = from;
    for (QPoint p : path) MoveHeld(last = p);
    // The release comes at the last point of the path, or at the start point when the path is
    // empty.
    Release(last, m);
  }
  // Selects name as the primary object, and the others with it.
  void SelectObjects(const QString& primary, const QStringList& others = {}) {
    Form->SelectObjectNode(&Obj(primary));
    for (const QString& name : others) State().Selection().Select(Obj(name));
    // The edit commands' enabled state is refreshed after the selection changes.
    Form->UpdateEditCommands();
  }
};

TEST_F(DesignSurface, DragMovesTheSelectionInWholeGridStepsAsOneUndoStep) {
  StartSurface();
  Click({50, 50});
  EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("A")}) << "a click on an unselected object selects it alone";
  Click({50, 110}, Qt::ControlModifier);
  EXPECT_EQ(SelectedNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  const QByteArray before = Stream();
  const int steps = State().UndoStack().count();

  Press({60, 110});  // on B, already selected: the whole selection moves
  // The picture is brought up to date before the paint counters are read, so they then count only
  // the drag's paints.
  Edit().Picture();
  const int fullPaints = Edit().FullPaints(), partPaints = Edit().PartPaints();
  // A move of 5 pixels is less than the grid step of 8, so nothing moves yet.
  MoveHeld({65, 110});
  EXPECT_EQ(Rect(QStringLiteral("A")).topLeft(), QPoint(40, 40)) << "5 pixels is less than a grid step";
  // 13 pixels holds one whole step: 40 + 8 = 48.
  MoveHeld({73, 110});
  EXPECT_EQ(Rect(QStringLiteral("A")).topLeft(), QPoint(48, 40)) << "13 pixels moves by 8";
  // 18 pixels holds two whole steps, so B goes from 40 to 56.
  MoveHeld({78, 110});
  EXPECT_EQ(Rect(QStringLiteral("B")).topLeft(), QPoint(56, 100)) << "the 5 left over count toward the next step";
  // The drag drew only what it touched, and that is what drawing the whole page gives.
  const QImage dragged = Edit().Picture();
  EXPECT_EQ(Edit().FullPaints(), fullPaints);
  EXPECT_GT(Edit().PartPaints(), partPaints);
  // A full redraw must give the same picture as the partial paints of the drag.
  Edit().DoRefresh();
  EXPECT_EQ(Edit().Picture(), dragged);
  Release({78, 110});
  EXPECT_EQ(SelectedNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  // The whole press, move and release gesture makes one undo step.
  EXPECT_EQ(State().UndoStack().count(), steps + 1) << "one gesture, one step";
  const QByteArray after = Stream();
  EXPECT_NE(after, before);

  State().UndoStack().undo();
  EXPECT_EQ(Stream(), before);
  EXPECT_EQ(Rect(QStringLiteral("A")).topLeft(), QPoint(40, 40));
  State().UndoStack().redo();
  EXPECT_EQ(Stream(), after);
}

TEST_F(DesignSurface, ResizingAndMovingKeepAGridUnitAndStayInside) {
  StartSurface();
  const int bottom = ControlOf(*Root())->ChildHost()->height();
  // Worked cases: width 80 − 120 would be negative, so it stays at one unit of 8; moving the
  // bottom-right handle by (19, 17) adds two whole steps each way, giving 96 × 46; dragged far
  // left, the left edge stops at 8 − 80 = −72, so 8 pixels stay inside.
  const struct {
    const char* What;
    QPoint From;
    QPoint To;
    QRect Expected;
  } cases[] = {
      // A at (40, 40, 80, 30): the right-middle handle is centred at (120, 55).
      {"narrower than the grid becomes one unit", {120, 55}, {0, 55}, {40, 40, 8, 30}},
      {"bottom-right handle grows by whole steps", {120, 70}, {139, 87}, {40, 40, 96, 46}},
      {"dragged far left, one unit stays inside", {60, 50}, {-600, 50}, {8 - 80, 40, 80, 30}},
      {"dragged far down, one unit stays inside", {60, 50}, {60, 2000}, {40, bottom - 8, 80, 30}},
  };
  for (const auto& c : cases) {
    // Each case starts from the same page, because the undo below takes back the previous drag.
    SelectObjects(QStringLiteral("A"));
    const QByteArray before = Stream();
    Drag(c.From, {c.To});
    EXPECT_EQ(Rect(QStringLiteral("A")), c.Expected) << c.What;
    State().UndoStack().undo();
    EXPECT_EQ(Stream(), before) << c.What;
  }
}

TEST_F(DesignSurface, HitTestingBandsAndCtrlClicks) {
  StartSurface();
  // The last pixel column and row of an unselected object are not its body.
  const struct {
    QPoint At;
    bool Hits;
  } hits[] = {{{119, 50}, false}, {{118, 50}, true}, {{50, 69}, false}, {{50, 68}, true}, {{40, 40}, true}};
  // A spans x 40 to 119 and y 40 to 69, so column 119 and row 69 miss, while 118 and 68 hit.
  for (const auto& h : hits) {
    // A click on empty page first clears the selection, so each click starts clean.
    Click({600, 450});
    Click(h.At);
    EXPECT_EQ(State().Selection().Contains(Obj(QStringLiteral("A"))), h.Hits) << h.At.x() << "," << h.At.y();
  }

  // Ctrl+click toggles, and drops a selection in another container.
  Click({50, 50});
  Click({50, 110}, Qt::ControlModifier);
  Click({50, 50}, Qt::ControlModifier);
  EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("B")});
  // Inner lies inside Box, another container, so the selection held there is dropped.
  Click({230, 70}, Qt::ControlModifier);  // Inner, inside Box
  EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("Inner")});

  // A band over nested objects selects the top-level objects it touches only.
  Drag({180, 30}, {{260, 60}});
  // The band from (180, 30) to (260, 60) touches Box and, inside it, Inner; only the top-level Box
  // is selected.
  EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("Box")});
  EXPECT_EQ(Tree().currentItem(), Tree().ObjectItem(&Obj(QStringLiteral("Box")))) << "DoSelect follows";
  // A band on empty page selects nothing, and the tree falls back to the page node at level 1.
  Drag({600, 470}, {{590, 460}});
  EXPECT_TRUE(SelectedNames().isEmpty());
  EXPECT_EQ(TProjectTree::Level(Tree().currentItem()), 1) << "nothing selected: the page node";
}

TEST_F(DesignSurface, LockedObjectsStayUnderTheMouseButFollowKeysAndAlignment) {
  TMainForm& form = StartSurface();
  Click({50, 210});
  ASSERT_EQ(SelectedNames(), QStringList{QStringLiteral("Fixed")});
  // White handles: the top-left handle's inside at (40, 200).
  const QImage shot = Edit().grab().toImage();
  // The locked object's handles are white inside; (41, 201) is just inside the top-left handle.
  EXPECT_EQ(QColor(shot.pixel(At({41, 201}))), QColor(Qt::white));
  EXPECT_EQ(Edit().Gesture()->Mode(), Surface::TGesture::Idle);
  // The drag leaves the locked object where it was.
  Drag({60, 210}, {{100, 250}});
  EXPECT_EQ(Rect(QStringLiteral("Fixed")).topLeft(), QPoint(40, 200));
  QTest::mouseMove(&Edit(), At({120, 215}));
  EXPECT_EQ(Edit().cursor().shape(), Qt::ArrowCursor) << "no sizing cursor on a locked object";

  // Ctrl+Right moves it by 1 and Shift+Down grows it by 1, giving (41, 200, 80, 31).
  QTest::keyClick(form.KeySink, Qt::Key_Right, Qt::ControlModifier);
  QTest::keyClick(form.KeySink, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Rect(QStringLiteral("Fixed")), QRect(41, 200, 80, 31));
  SelectObjects(QStringLiteral("A"), {QStringLiteral("Fixed")});
  // Alignment moves the locked object too, to A's left edge of 40.
  form.AlignSelectedObjects(0);
  EXPECT_EQ(Rect(QStringLiteral("Fixed")).left(), 40);

  // A free object shows the sizing cursors.
  SelectObjects(QStringLiteral("B"));
  // (120, 115) is on B's right edge, where the horizontal sizing cursor shows.
  QTest::mouseMove(&Edit(), At({120, 115}));
  EXPECT_EQ(Edit().cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(DesignSurface, PaletteInsertsIntoTheContainerUnderThePointer) {
  TMainForm& form = StartSurface();
  EXPECT_EQ(form.Actions().PaletteBar->actions().size(), 25);
  QAction* splitter = form.Actions().ObjectPalette.Button(otSplitter);
  ASSERT_NE(splitter, nullptr);
  EXPECT_EQ(splitter->toolTip(), QStringLiteral("Add Splitter"));

  const QByteArray before = Stream();
  // A splitter clicked onto empty page is refused with a message, the page stays unchanged and the
  // palette returns to the select button.
  splitter->trigger();
  Click({600, 450});
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Caption, SurfaceTexts::SplitterCaption);
  EXPECT_EQ(Recorded().Shown[0].Text, SurfaceTexts::SplitterParent);
  EXPECT_EQ(Stream(), before);
  EXPECT_TRUE(form.Actions().ObjectPalette.SelectButton()->isChecked());

  splitter->trigger();
  // (340, 270) lies inside Group, which spans 300 to 450 and 220 to 320, so the splitter goes into
  // Group.
  Click({340, 270});
  TAuObject& group = Obj(QStringLiteral("Group"));
  ASSERT_EQ(group.Objects.size(), 1u);
  EXPECT_EQ(group.Objects[0]->ObjectType, otSplitter);
  EXPECT_EQ(form.PrimaryObject(), group.Objects[0].get());
  EXPECT_TRUE(form.Actions().ObjectPalette.SelectButton()->isChecked());
  // One undo removes the inserted splitter entirely.
  State().UndoStack().undo();
  EXPECT_EQ(Stream(), before);

  // A button lands on the grid, relative to the panel under the point.
  form.Actions().ObjectPalette.Button(otStandardButton)->trigger();
  // (53, 30) inside Box rounds to the nearest grid point: 53 / 8 ≈ 6.6 gives 56, and 30 / 8 ≈ 3.8
  // gives 32.
  Click({200 + 53, 40 + 30});
  ASSERT_EQ(Obj(QStringLiteral("Box")).Objects.size(), 2u);
  EXPECT_EQ(Surface::Bounds(*Obj(QStringLiteral("Box")).Objects[1]).topLeft(), QPoint(56, 32));
}

TEST_F(DesignSurface, PasteCascadesAndPicksItsContainer) {
  TMainForm& form = StartSurface();
  SelectObjects(QStringLiteral("S1"), {QStringLiteral("S2")});
  form.Actions().EditCopyAction->trigger();
  // Copying sets the paste offset to one grid step of 8.
  EXPECT_EQ(form.PasteOffsets.PasteOff, 8);
  // With the page node selected, the paste goes onto the page itself.
  Select(PageNode(0));
  form.UpdateEditCommands();
  ASSERT_TRUE(form.Actions().EditPasteAction->isEnabled());
  const auto pastedRects = [&] {
    std::vector<QPoint> places;
    for (TAuObject* o : State().Selection().ObjectsUnder(*Root())) places.push_back(Surface::Bounds(*o).topLeft());
    return places;
  };
  form.Actions().EditPasteAction->trigger();
  // S1 at (100, 50) and S2 at (150, 80) are pasted with S1 at (8, 8), keeping their distance of
  // (50, 30), so S2 lands at (58, 38).
  EXPECT_EQ(pastedRects(), (std::vector<QPoint>{{8, 8}, {58, 38}}));
  const QString shape = GetObjectTypeName(otShape);
  // A pasted object whose name is taken gets the kind's name and the first free number.
  for (TAuObject* o : State().Selection().ObjectsUnder(*Root()))
    EXPECT_TRUE(o->ObjectName.startsWith(shape)) << o->ObjectName.toStdString();
  Select(PageNode(0));
  // A second paste cascades by another 8, to (16, 16) and (66, 46).
  form.Actions().EditPasteAction->trigger();
  EXPECT_EQ(pastedRects(), (std::vector<QPoint>{{16, 16}, {66, 46}}));

  // Onto a selected panel: into it, pulled back to 0 when it is too small.
  SelectObjects(QStringLiteral("Small"));
  // Small is 30 × 20, too small for the offset, so both pasted shapes go to (0, 0).
  form.Actions().EditPasteAction->trigger();
  ASSERT_EQ(Obj(QStringLiteral("Small")).Objects.size(), 2u);
  for (const auto& child : Obj(QStringLiteral("Small")).Objects)
    EXPECT_EQ(Surface::Bounds(*child).topLeft(), QPoint(0, 0));
  // Onto a selected button: into the button's container.
  const size_t inBox = Obj(QStringLiteral("Box")).Objects.size();
  // Inner cannot hold children, so the two shapes go into Box, which holds it.
  SelectObjects(QStringLiteral("Inner"));
  form.Actions().EditPasteAction->trigger();
  EXPECT_EQ(Obj(QStringLiteral("Box")).Objects.size(), inBox + 2);
}

TEST_F(DesignSurface, EveryCommandUndoesToTheSamePageStream) {
  TMainForm& form = StartSurface();
  // Worked checks: the root holds 9 objects, so a paste gives 10; S1 aligned right to A's right
  // edge of 120 with width 40 gives left 80; S1 at (100, 50) on the grid gives (104, 48);
  // Ctrl+Left takes B from 40 to 39; Shift+Up takes A's height from 30 to 29.
  const struct {
    const char* What;
    std::function<void()> Run;
    std::function<void()> Check;
  } cases[] = {
      {"Delete key on a notebook with its sheets",
       [&] {
         SelectObjects(QStringLiteral("Book"));
         QTest::keyClick(form.KeySink, Qt::Key_Delete);
       },
       [&] {
         EXPECT_EQ(Find(*Root(), QStringLiteral("Book")), nullptr);
         EXPECT_EQ(Find(*Root(), QStringLiteral("OnSheet2")), nullptr);
       }},
      {"Cut",
       [&] {
         SelectObjects(QStringLiteral("A"), {QStringLiteral("B")});
         form.Actions().EditCutAction->trigger();
       },
       [&] { EXPECT_EQ(Find(*Root(), QStringLiteral("B")), nullptr); }},
      {"Paste",
       [&] {
         SelectObjects(QStringLiteral("A"));
         form.Actions().EditCopyAction->trigger();
         form.Actions().EditPasteAction->trigger();
       },
       [&] { EXPECT_EQ(Root()->Objects.size(), 10u); }},
      {"Align Right",
       [&] {
         SelectObjects(QStringLiteral("A"), {QStringLiteral("S1")});
         form.Actions().AlignRightAction->trigger();
       },
       [&] { EXPECT_EQ(Rect(QStringLiteral("S1")).left(), 80); }},
      {"Align to Grid",
       [&] {
         SelectObjects(QStringLiteral("S1"));
         form.Actions().AlignToGridAction->trigger();
       },
       [&] { EXPECT_EQ(Rect(QStringLiteral("S1")).topLeft(), QPoint(104, 48)); }},
      {"Bring to Front of a painted object below windowed siblings",
       [&] {
         SelectObjects(QStringLiteral("S1"));
         form.Actions().BringToFrontAction->trigger();
       },
       [&] {
         const QStringList names = Names(*Root());
         EXPECT_LT(names.indexOf(QStringLiteral("S1")), names.indexOf(QStringLiteral("A")));
         EXPECT_GT(names.indexOf(QStringLiteral("S1")), names.indexOf(QStringLiteral("S2")));
       }},
      {"Send to Back",
       [&] {
         SelectObjects(QStringLiteral("Group"));
         form.Actions().SendToBackAction->trigger();
       },
       [&] { EXPECT_EQ(Names(*Root()).indexOf(QStringLiteral("Group")), 3); }},
      {"Ctrl+arrow moves",
       [&] {
         SelectObjects(QStringLiteral("A"), {QStringLiteral("B")});
         QTest::keyClick(form.KeySink, Qt::Key_Left, Qt::ControlModifier);
       },
       [&] { EXPECT_EQ(Rect(QStringLiteral("B")).left(), 39); }},
      {"Shift+arrow resizes",
       [&] {
         SelectObjects(QStringLiteral("A"));
         QTest::keyClick(form.KeySink, Qt::Key_Up, Qt::ShiftModifier);
       },
       [&] { EXPECT_EQ(Rect(QStringLiteral("A")).height(), 29); }},
      {"New TabSheet",
       [&] {
         SelectObjects(QStringLiteral("Sheet1"));
         form.UpdateEditCommands();
         EXPECT_TRUE(form.Actions().NewTabSheetAction->isVisible());
         form.Actions().NewTabSheetAction->trigger();
       },
       [&] { EXPECT_EQ(Obj(QStringLiteral("Book")).Objects.size(), 3u); }},
  };
  for (const auto& c : cases) {
    const QByteArray before = Stream();
    // The stack index, not the count, is compared, so a step undone earlier does not shift the
    // expected value.
    const int steps = State().UndoStack().index();
    c.Run();
    EXPECT_EQ(State().UndoStack().index(), steps + 1) << c.What;
    c.Check();
    const QByteArray after = Stream();
    EXPECT_NE(after, before) << c.What;
    State().UndoStack().undo();
    EXPECT_EQ(Stream(), before) << c.What;
    State().UndoStack().redo();
    EXPECT_EQ(Stream(), after) << c.What;
    // The last undo returns the page to its starting state, so each case runs on the same page.
    State().UndoStack().undo();
  }
}

}  // namespace

// Arrow-key nudges of one selection fold into one undo step, as typing a value does; nudged back
// to where it began, the step drops out of the history.
TEST_F(DesignSurface, ARunOfArrowKeyNudgesIsOneUndoStep) {
  // A and B start at left 40; five nudges of 1 each put both at 45.
  TMainForm& form = StartSurface();
  SelectObjects(QStringLiteral("A"), {QStringLiteral("B")});
  const QByteArray before = Stream();
  const int steps = State().UndoStack().index();
  for (int i = 0; i < 5; ++i) QTest::keyClick(form.KeySink, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Rect(QStringLiteral("A")).left(), 45);
  EXPECT_EQ(Rect(QStringLiteral("B")).left(), 45);
  EXPECT_EQ(State().UndoStack().index(), steps + 1) << "five nudges, one step";
  const QByteArray after = Stream();
  State().UndoStack().undo();
  EXPECT_EQ(Stream(), before);
  EXPECT_EQ(Rect(QStringLiteral("A")).left(), 40);
  State().UndoStack().redo();
  EXPECT_EQ(Stream(), after);
  State().UndoStack().undo();

  // A resize is a step of its own after a run of moves.
  QTest::keyClick(form.KeySink, Qt::Key_Right, Qt::ControlModifier);
  // A Shift resize after a Ctrl move opens a new step, so two undos are needed to get back.
  QTest::keyClick(form.KeySink, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(State().UndoStack().index(), steps + 2);
  State().UndoStack().undo();
  State().UndoStack().undo();
  EXPECT_EQ(Stream(), before);

  // There and back again: nothing is left to undo.
  QTest::keyClick(form.KeySink, Qt::Key_Right, Qt::ControlModifier);
  // Two nudges right and two left end at 40, and the step drops out, leaving the index where it
  // began.
  QTest::keyClick(form.KeySink, Qt::Key_Right, Qt::ControlModifier);
  QTest::keyClick(form.KeySink, Qt::Key_Left, Qt::ControlModifier);
  QTest::keyClick(form.KeySink, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Rect(QStringLiteral("A")).left(), 40);
  EXPECT_EQ(State().UndoStack().index(), steps) << "back at the start, the step is obsolete";
}

// Dragging the surface's right and bottom border resizes the page, as one undo step.
TEST_F(DesignSurface, TheBorderResizesThePageAsOneUndoStep) {
  StartSurface();
  TEditForm& edit = Edit();
  const QByteArray before = Stream();
  // The surface's widget size and the page size are noted apart, because the border drag changes
  // both.
  const QSize start = edit.size();
  const QSize pageStart = State().EditPage().size();
  const int steps = State().UndoStack().count();
  // Events by screen position, as a mouse gives them: the surface is re-centred while it grows.
  const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // Each event is mapped from its screen position at the moment it is sent, since the surface
    // moves while it grows.
    QMouseEvent e(type, edit.mapFromGlobal(QPointF(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&edit, &e);
  };
  // The move to half the distance comes first, as a real drag would send it, before the move to
  // the full distance.
  const auto drag = [&](QPoint from, QPoint by) {
    const QPoint global = edit.mapToGlobal(from);
    send(QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, global + by / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, global + by, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, global + by, Qt::LeftButton, Qt::NoButton);
  };

  // The press is 2 pixels inside the bottom-right corner, on the border and not on the surface.
  drag(QPoint(start.width() - 2, start.height() - 2), QPoint(40, 24));
  EXPECT_EQ(edit.size(), start + QSize(40, 24));
  // The page grows from 656 × 531 by the drag's (40, 24).
  EXPECT_EQ(State().EditPage().Page.Width, 656 + 40);
  EXPECT_EQ(State().EditPage().Page.Height, 531 + 24);
  EXPECT_EQ(State().UndoStack().count(), steps + 1);
  EXPECT_TRUE(SelectedNames().isEmpty()) << "the border is not the surface";
  const QByteArray grown = Stream();
  EXPECT_NE(grown, before);

  // The right border alone leaves the height; the page never shrinks below a usable surface.
  drag(QPoint(edit.width() - 1, edit.height() / 2), QPoint(-5000, 300));
  // Dragged 5000 pixels left, the width stops at 40, and the height stays at its grown value.
  EXPECT_EQ(State().EditPage().size(), QSize(40, pageStart.height() + 24));

  // Each drag was its own step: one undo returns to the grown page, a second to the start.
  State().UndoStack().undo();
  EXPECT_EQ(Stream(), grown);
  State().UndoStack().undo();
  EXPECT_EQ(Stream(), before);
  EXPECT_EQ(edit.size(), start);
  State().UndoStack().redo();
  EXPECT_EQ(Stream(), grown);
  EXPECT_EQ(edit.size(), start + QSize(40, 24));
}
