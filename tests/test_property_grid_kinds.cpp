// Every row of every object kind, set through the property grid, against the same values written
// into the model through its JSON form: the grid's rows, their names and order, their bounds, list
// texts and stored values are checked field by field, and the history takes the page back byte for
// byte and forward again.
#include "PropertyGridTestSupport.h"
#include "model/Paths.h"

namespace {

// A field of the object's JSON form ("Payload.FadeParam.NormalAlpha") and the value it takes.
struct TEdit {
  QString Path;
  QJsonValue Value;
};

// One row of the grid to exercise: how its value is entered and which JSON fields the same change
// should write. The cases are checked against the grid's row names in the order they are listed.
struct TRowCase {
  // The grid's row name. It is looked up when the case runs, after every earlier case has been
  // applied.
  QString Row;
  // Typed cases apply Text to the row. Button cases run the row's button, whose editor is answered
  // beforehand. Structural cases only take part in the row-name check and are never applied.
  enum TInput { Typed, Button, Structural } Input = Typed;
  // Used only by Typed cases. It is a list text ("Right", "HandPoint") or a number that the grid
  // may clamp before storing.
  QString Text;
  // Every JSON field the one grid step is expected to change. Some rows write more than one field,
  // such as a style plus the flag that enables it.
  std::vector<TEdit> Edits;
  QString ShownAs;  // the row's name before the case runs, when another row renames it
};

// Builds a Typed case. ShownAs stays empty, so the row is expected under its own name.
TRowCase T(const QString& row, const QString& text, std::vector<TEdit> edits) {
  return {row, TRowCase::Typed, text, std::move(edits), {}};
}
// Builds a Button case. It has no text, because the value comes from the editor the button opens.
TRowCase B(const QString& row, std::vector<TEdit> edits) { return {row, TRowCase::Button, {}, std::move(edits), {}}; }

// The JSON forms of the canned values in Answers. The button cases expect these stored in the
// fields they name.
QJsonValue Color() { return ColorToJson(Answers::Color); }
QJsonValue Font() { return FontToJson(Answers::Font()); }
QJsonValue Picture() { return PictureToJson(Answers::Picture()); }
QJsonValue Text() { return Answers::Text; }
QJsonValue Actions() { return ActionsToJson(Answers::Actions()); }
QJsonValue Menu() { return MenuItemsToJson(Answers::Menu()); }

// Sets the value at a dotted path of a JSON object.
void SetPath(QJsonObject& o, QStringList path, const QJsonValue& value) {
  // The path is taken by value, so removing the first segment here leaves the caller's list
  // intact.
  const QString key = path.takeFirst();
  if (path.isEmpty()) {
    o.insert(key, value);
    return;
  }
  // A missing key yields an empty object, so intermediate objects are created as needed. The copy
  // is edited and inserted back under the key, because the edit does not reach the object held in
  // o. For "Payload.FadeParam.NormalAlpha" this recurses twice, then re-inserts FadeParam and then
  // Payload.
  QJsonObject inner = o.value(key).toObject();
  SetPath(inner, path, value);
  o.insert(key, inner);
}

// The caption rows most kinds have.
std::vector<TRowCase> FontRows(const QString& font = QStringLiteral("Payload.Font")) {
  // FontColor writes the Color field inside the font that the Font row has just replaced. It must
  // follow Font, or the font answer would overwrite the colour again.
  return {B(QStringLiteral("Font"), {{font, Font()}}),
          B(QStringLiteral("FontColor"), {{font + QStringLiteral(".Color"), Color()}})};
}

// Rows of the fade group. Several typed values are out of range, and the expected values are
// clamped: FadeInStep 0 gives 1, FadeOutStep 250 gives 100, MouseDownAlpha 101 gives 100. For a
// fade button, MouseAlphaEnabled is typed False and expected false; for the other kinds it is
// typed True and expected true.
std::vector<TRowCase> FadeRows(bool fadeButton) {
  // The trailing dot lets each field name be appended directly.
  const QString p = QStringLiteral("Payload.FadeParam.");
  return {
      T(QStringLiteral("Alpha (%)"), QStringLiteral("30"), {{p + QStringLiteral("NormalAlpha"), 30}}),
      T(QStringLiteral("Fade"), QStringLiteral("False"), {{p + QStringLiteral("Fade"), false}}),
      T(QStringLiteral("FadeInStep (%)"), QStringLiteral("0"), {{p + QStringLiteral("FadeInStep"), 1}}),
      T(QStringLiteral("FadeOutStep (%)"), QStringLiteral("250"), {{p + QStringLiteral("FadeOutStep"), 100}}),
      T(QStringLiteral("MouseAlphaEnabled"), fadeButton ? QStringLiteral("False") : QStringLiteral("True"),
        {{p + QStringLiteral("MouseAlphaEnabled"), !fadeButton}}),
      T(QStringLiteral("MouseOverAlpha"), QStringLiteral("60"), {{p + QStringLiteral("MouseOverAlpha"), 60}}),
      T(QStringLiteral("MouseDownAlpha"), QStringLiteral("101"), {{p + QStringLiteral("MouseDownAlpha"), 100}}),
  };
}

// Rows of the text-animation group, which the label and the text kinds share. List texts map to
// numbers ("Blur" gives 4, "Alpha" gives 5). Out-of-range input is expected clamped: AnimInDelay
// -3 and AnimOutInterval 0 both give 1. AnimOutToValue 99999999999, beyond a 32-bit int, gives
// 2147483647.
std::vector<TRowCase> TextAnimationRows() {
  // The Animated row writes AnimActive, so the row name and the field name differ.
  const QString p = QStringLiteral("Payload.");
  return {
      T(QStringLiteral("Animated"), QStringLiteral("True"), {{p + QStringLiteral("AnimActive"), true}}),
      T(QStringLiteral("AnimInStyle"), QStringLiteral("Blur"), {{p + QStringLiteral("AnimInStyle"), 4}}),
      T(QStringLiteral("AnimInFromValue"), QStringLiteral("-12"), {{p + QStringLiteral("AnimInFromValue"), -12}}),
      T(QStringLiteral("AnimInStep"), QStringLiteral("6"), {{p + QStringLiteral("AnimInStep"), 6}}),
      T(QStringLiteral("AnimInInterval"), QStringLiteral("40"), {{p + QStringLiteral("AnimInInterval"), 40}}),
      T(QStringLiteral("AnimInDelay"), QStringLiteral("-3"), {{p + QStringLiteral("AnimInDelay"), 1}}),
      T(QStringLiteral("AnimOutStyle"), QStringLiteral("Alpha"), {{p + QStringLiteral("AnimOutStyle"), 5}}),
      T(QStringLiteral("AnimOutToValue"), QStringLiteral("99999999999"),
        {{p + QStringLiteral("AnimOutToValue"), 2147483647}}),
      T(QStringLiteral("AnimOutStep"), QStringLiteral("3"), {{p + QStringLiteral("AnimOutStep"), 3}}),
      T(QStringLiteral("AnimOutInterval"), QStringLiteral("0"), {{p + QStringLiteral("AnimOutInterval"), 1}}),
      T(QStringLiteral("AnimOutDelay"), QStringLiteral("500"), {{p + QStringLiteral("AnimOutDelay"), 500}}),
      T(QStringLiteral("AnimRepeatCount"), QStringLiteral("2"), {{p + QStringLiteral("AnimRepeatCount"), 2}}),
  };
}

// Rows of the text-effect group. Angle 400 gives 360, Spray 150 gives 100, ShadowBlur -3 gives 0,
// and ShadowXOff -200 gives -128. Noise typed as 30 is expected stored as 76, so the grid's
// percentage and the stored field differ in scale.
std::vector<TRowCase> TextEffectRows() {
  // GradientStyle below sets both Gradual.Enabled and Gradual.Style in one grid step.
  const QString e = QStringLiteral("Payload.FontEffect.");
  return {
      T(QStringLiteral("TextAngle"), QStringLiteral("400"), {{e + QStringLiteral("Angle"), 360}}),
      T(QStringLiteral("Spray (%)"), QStringLiteral("150"), {{e + QStringLiteral("Spray"), 100}}),
      T(QStringLiteral("Blur (%)"), QStringLiteral("20"), {{e + QStringLiteral("Blur"), 20}}),
      T(QStringLiteral("Noise (%)"), QStringLiteral("30"), {{e + QStringLiteral("Noise"), 76}}),
      T(QStringLiteral("HorzMirror"), QStringLiteral("True"), {{e + QStringLiteral("HorzMirror"), true}}),
      T(QStringLiteral("VertMirror"), QStringLiteral("True"), {{e + QStringLiteral("VertMirror"), true}}),
      T(QStringLiteral("Outline"), QStringLiteral("True"), {{e + QStringLiteral("Outline"), true}}),
      T(QStringLiteral("GradientStyle"), QStringLiteral("CenterToTopBottom"),
        {{e + QStringLiteral("Gradual.Enabled"), true},
         {e + QStringLiteral("Gradual.Style"), QStringLiteral("gsCenterToTB")}}),
      B(QStringLiteral("GradientColor"), {{e + QStringLiteral("Gradual.EndColor"), Color()}}),
      B(QStringLiteral("TextureImage"), {{e + QStringLiteral("Texture.Picture"), Picture()}}),
      T(QStringLiteral("TextureStyle"), QStringLiteral("Center"),
        {{e + QStringLiteral("Texture.Mode"), QStringLiteral("tmCenter")}}),
      T(QStringLiteral("Shadow"), QStringLiteral("False"), {{e + QStringLiteral("Shadow.Enabled"), false}}),
      B(QStringLiteral("ShadowColor"), {{e + QStringLiteral("Shadow.Color"), Color()}}),
      T(QStringLiteral("ShadowAlpha (%)"), QStringLiteral("45"), {{e + QStringLiteral("Shadow.Alpha"), 45}}),
      T(QStringLiteral("ShadowBlur (%)"), QStringLiteral("-3"), {{e + QStringLiteral("Shadow.Blur"), 0}}),
      T(QStringLiteral("ShadowXOff"), QStringLiteral("-200"), {{e + QStringLiteral("Shadow.OffsetX"), -128}}),
      T(QStringLiteral("ShadowYOff"), QStringLiteral("9"), {{e + QStringLiteral("Shadow.OffsetY"), 9}}),
  };
}

// The groups after a kind's own rows.
std::vector<TRowCase> CommonRows(TObjectType kind) {
  // The groups are pushed in a fixed order: align, events, position, event actions. The row-name
  // check compares this order exactly.
  std::vector<TRowCase> rows;
  // A tab sheet gets none of the Align, Enabled, Visible and Locked rows, nor the Left, Top, Width
  // and Height rows.
  const bool align = kind != otTabSheet;
  // The web browser, flash player and PDF reader get neither the Cursor, Hint and PopupMenu rows
  // nor the four action rows.
  const bool events = kind != otWebBrowser && kind != otFlashPlayer && kind != otPDFReader;
  if (align) {
    std::vector<TEdit> side{{QStringLiteral("Align"), QStringLiteral("alRight")}};
    // A splitter takes the sizing cursor of its side.
    if (kind == otSplitter) side.push_back({QStringLiteral("Cursor"), -14});
    rows.push_back(T(QStringLiteral("Align"), QStringLiteral("Right"), side));
    // The row is "Enabled" but the field is "Enable".
    rows.push_back(T(QStringLiteral("Enabled"), QStringLiteral("False"), {{QStringLiteral("Enable"), false}}));
    rows.push_back(T(QStringLiteral("Visible"), QStringLiteral("False"), {{QStringLiteral("Visible"), false}}));
    rows.push_back(T(QStringLiteral("Locked"), QStringLiteral("True"), {{QStringLiteral("Locked"), true}}));
  }
  if (events) {
    // The list text "HandPoint" is expected to store -21. For a splitter this later edit replaces
    // the -14 that the Align case wrote.
    std::vector<TEdit> cursor{{QStringLiteral("Cursor"), -21}};
    std::vector<TEdit> hint{{QStringLiteral("Hint"), QStringLiteral("Tip")}};
    // An image button keeps copies of both.
    if (kind == otImageButton) {
      cursor.push_back({QStringLiteral("Payload.Cursor"), -21});
      hint.push_back({QStringLiteral("Payload.Hint"), QStringLiteral("Tip")});
    }
    rows.push_back(T(QStringLiteral("Cursor"), QStringLiteral("HandPoint"), cursor));
    rows.push_back(T(QStringLiteral("Hint"), QStringLiteral("Tip"), hint));
    rows.push_back(B(QStringLiteral("PopupMenu"), {{QStringLiteral("PopupMenu"), Menu()}}));
  }
  if (align) {
    rows.push_back(T(QStringLiteral("Left"), QStringLiteral("33"), {{QStringLiteral("Left"), 33}}));
    rows.push_back(T(QStringLiteral("Top"), QStringLiteral("-7"), {{QStringLiteral("Top"), -7}}));
    // A width of 0 is expected stored as 2.
    rows.push_back(T(QStringLiteral("Width"), QStringLiteral("0"), {{QStringLiteral("Width"), 2}}));
    rows.push_back(T(QStringLiteral("Height"), QStringLiteral("77"), {{QStringLiteral("Height"), 77}}));
  }
  if (events) {
    rows.push_back(B(QStringLiteral("OnClick"), {{QStringLiteral("OnClickActions"), Actions()}}));
    rows.push_back(B(QStringLiteral("OnDoubleClick"), {{QStringLiteral("OnDblClickActions"), Actions()}}));
    rows.push_back(B(QStringLiteral("OnMouseEnter"), {{QStringLiteral("OnEnterActions"), Actions()}}));
    rows.push_back(B(QStringLiteral("OnMouseLeave"), {{QStringLiteral("OnLeaveActions"), Actions()}}));
  }
  return rows;
}

// Builds the full expected row list for one kind: Name first, then the kind's own rows, then the
// common groups. relativeFile and relativeFolder are the paths that the file and folder rows are
// expected to store.
std::vector<TRowCase> KindRows(TObjectType kind, const QString& relativeFile, const QString& relativeFolder) {
  const QString p = QStringLiteral("Payload.");
  // Prefixes a payload field name, so P("Caption") gives "Payload.Caption".
  const auto P = [&](const char* path) { return p + QLatin1String(path); };
  const QString caption = QStringLiteral("Edited caption");
  std::vector<TRowCase> rows{T(QStringLiteral("Name"), QStringLiteral("Renamed"),
                               {{QStringLiteral("ObjectName"), QStringLiteral("Renamed")}})};
  // Appends a whole group, keeping its order.
  const auto add = [&](std::vector<TRowCase> more) {
    for (auto& r : more) rows.push_back(std::move(r));
  };
  // There is no default case, so a kind not listed here is expected to show only Name and the
  // common rows.
  switch (kind) {
    case otPanel:
      add({T(QStringLiteral("Caption"), caption, {{P("PanelBack.Caption"), caption}})});
      add(FontRows());
      // The panel's Border row writes two fields: the payload BorderStyle becomes bsNone, and
      // PanelBack.Border becomes pbbFrame.
      add({T(QStringLiteral("Alignment"), QStringLiteral("Right"),
             {{P("PanelBack.Alignment"), QStringLiteral("taRightJustify")}}),
           T(QStringLiteral("Layout"), QStringLiteral("Bottom"), {{P("PanelBack.Layout"), QStringLiteral("tlBottom")}}),
           B(QStringLiteral("BackColor"), {{P("Color"), Color()}}),
           T(QStringLiteral("GradientStyle"), QStringLiteral("MiddleLeftRight"),
             {{P("PanelBack.GradientStyle"), QStringLiteral("gsMiddleLeftRight")}}),
           B(QStringLiteral("GradientColor"), {{P("PanelBack.GradientColor"), Color()}}),
           B(QStringLiteral("BackImage"), {{P("PanelBack.Picture"), Picture()}}),
           T(QStringLiteral("BackImageStyle"), QStringLiteral("Tile"),
             {{P("PanelBack.BackImageStyle"), QStringLiteral("psTile")}}),
           T(QStringLiteral("Border"), QStringLiteral("Frame"),
             {{P("BorderStyle"), QStringLiteral("bsNone")}, {P("PanelBack.Border"), QStringLiteral("pbbFrame")}}),
           T(QStringLiteral("BorderStyle"), QStringLiteral("Lowered"),
             {{P("PanelBack.BorderStyle"), QStringLiteral("pbbsLowered")}}),
           B(QStringLiteral("BorderColor"), {{P("PanelBack.HighlightColor"), Color()}}),
           B(QStringLiteral("ShadowColor"), {{P("PanelBack.ShadowColor"), Color()}})});
      break;
    case otTabNotebook:
      // AddTabSheet is only checked by name. It is never pressed, so the notebook keeps the two
      // sheets that PlaceObject gave it.
      rows.push_back({QStringLiteral("AddTabSheet"), TRowCase::Structural, {}, {}, {}});
      add(FontRows());
      // IconWidth 0 is expected as 1. DefaultTabSheet "Second" names the second sheet PlaceObject
      // adds, which stores index 1.
      add({T(QStringLiteral("IconWidth"), QStringLiteral("0"), {{P("IconWidth"), 1}}),
           T(QStringLiteral("IconHeight"), QStringLiteral("40"), {{P("IconHeight"), 40}}),
           T(QStringLiteral("DefaultTabSheet"), QStringLiteral("Second"), {{P("DefaultActivePageIndex"), 1}}),
           T(QStringLiteral("TabStop"), QStringLiteral("False"), {{P("TabStop"), false}}),
           B(QStringLiteral("BackColor"), {{P("Color"), Color()}})});
      break;
    case otTabSheet:
      // A tab sheet has only these two rows of its own, besides Name and the event groups.
      add({T(QStringLiteral("Caption"), caption, {{P("Caption"), caption}}),
           B(QStringLiteral("Icon"), {{P("Icon"), Picture()}})});
      break;
    case otGroupBox:
      add({T(QStringLiteral("Caption"), caption, {{P("Caption"), caption}})});
      add(FontRows());
      add({B(QStringLiteral("BackColor"), {{P("Color"), Color()}})});
      break;
    case otScrollBox:
      add(FontRows());
      add({B(QStringLiteral("BackColor"), {{P("Color"), Color()}}),
           T(QStringLiteral("Border"), QStringLiteral("False"), {{P("BorderStyle"), QStringLiteral("bsNone")}})});
      break;
    case otSplitter:
      // The splitter has no font rows, unlike most kinds with a caption.
      add({T(QStringLiteral("ResizeStyle"), QStringLiteral("Pattern"),
             {{P("ResizeStyle"), QStringLiteral("rsPattern")}}),
           T(QStringLiteral("Beveled"), QStringLiteral("True"), {{P("Beveled"), true}}),
           B(QStringLiteral("Color"), {{P("Color"), Color()}})});
      break;
    case otStandardButton:
      add({T(QStringLiteral("Caption"), caption, {{P("Caption"), caption}})});
      add(FontRows());
      add({T(QStringLiteral("Default"), QStringLiteral("True"), {{P("Default"), true}}),
           T(QStringLiteral("Cancel"), QStringLiteral("True"), {{P("Cancel"), true}}),
           T(QStringLiteral("TabStop"), QStringLiteral("False"), {{P("TabStop"), false}}),
           T(QStringLiteral("WordWrap"), QStringLiteral("True"), {{P("WordWrap"), true}})});
      break;
    case otImageButton:
      add({T(QStringLiteral("Caption"), caption, {{P("Caption"), caption}})});
      add(FontRows());
      // MouseOverFontColor writes inside FontOver, so it must come after MouseOverFont. Margin -1
      // is clamped to 0, while Spacing keeps -4.
      add({B(QStringLiteral("Image"), {{P("Image"), Picture()}}),
           B(QStringLiteral("MouseOverFont"), {{P("FontOver"), Font()}}),
           B(QStringLiteral("MouseOverFontColor"), {{P("FontOver.Color"), Color()}}),
           B(QStringLiteral("MouseOverImage"), {{P("ImageOver"), Picture()}}),
           T(QStringLiteral("ButtonStyle"), QStringLiteral("ThemesFlat"),
             {{P("ButtonStyle"), QStringLiteral("bsThemesFlat")}}),
           T(QStringLiteral("Margin"), QStringLiteral("-1"), {{P("Margin"), 0}}),
           T(QStringLiteral("Spacing"), QStringLiteral("-4"), {{P("Space"), -4}}),
           T(QStringLiteral("ImageLayout"), QStringLiteral("Stretch"),
             {{P("Layout"), QStringLiteral("ilCenterStretch")}}),
           T(QStringLiteral("DownSlide"), QStringLiteral("False"), {{P("Slide"), false}})});
      break;
    case otSimpleText:
      add({T(QStringLiteral("Caption"), caption, {{P("Caption"), caption}})});
      add(FontRows());
      // WindowTitleBar writes the object's top-level MoveHandle, not a payload field.
      add({T(QStringLiteral("Alignment"), QStringLiteral("Center"), {{P("Alignment"), QStringLiteral("taCenter")}}),
           T(QStringLiteral("Layout"), QStringLiteral("Bottom"), {{P("Layout"), QStringLiteral("tlBottom")}}),
           B(QStringLiteral("BackColor"), {{P("Color"), Color()}}),
           T(QStringLiteral("Transparent"), QStringLiteral("False"), {{P("Transparent"), false}}),
           T(QStringLiteral("WindowTitleBar"), QStringLiteral("True"), {{QStringLiteral("MoveHandle"), true}})});
      break;
    case otImage:
      // ImageStyle "Center" is a single choice stored as three flags: Center true, Stretch false,
      // AutoSize false.
      add({B(QStringLiteral("Image"), {{P("Picture"), Picture()}}),
           T(QStringLiteral("ImageStyle"), QStringLiteral("Center"),
             {{P("Center"), true}, {P("Stretch"), false}, {P("AutoSize"), false}}),
           T(QStringLiteral("Transparent"), QStringLiteral("True"), {{P("Transparent"), true}}),
           T(QStringLiteral("WindowTitleBar"), QStringLiteral("True"), {{QStringLiteral("MoveHandle"), true}})});
      break;
    case otBevel:
      add({T(QStringLiteral("Shape"), QStringLiteral("Spacer"), {{P("Shape"), QStringLiteral("bsSpacer")}}),
           T(QStringLiteral("Style"), QStringLiteral("Raised"), {{P("Style"), QStringLiteral("bsRaised")}})});
      break;
    case otFadeButton:
      add({T(QStringLiteral("Caption"), caption, {{P("Caption"), caption}})});
      add(FontRows());
      // Margin -2 is expected as 0.
      add({B(QStringLiteral("Image"), {{P("Picture"), Picture()}}),
           T(QStringLiteral("ImageLayout"), QStringLiteral("Bottom"), {{P("Layout"), QStringLiteral("ilBottom")}}),
           T(QStringLiteral("Spacing"), QStringLiteral("9"), {{P("Space"), 9}}),
           T(QStringLiteral("Margin"), QStringLiteral("-2"), {{P("Margin"), 0}}),
           B(QStringLiteral("BackColor"), {{P("BackColor"), Color()}}),
           B(QStringLiteral("BorderColor"), {{P("BorderColor"), Color()}})});
      add(FadeRows(true));
      break;
    case otLabel:
      add({T(QStringLiteral("Caption"), caption, {{P("Caption"), caption}})});
      add(FontRows());
      // The Margin row writes the Border field. A label gets the animation, effect and fade groups
      // after these rows, in that order.
      add({T(QStringLiteral("Alignment"), QStringLiteral("Right"),
             {{P("Alignment"), QStringLiteral("taRightJustify")}}),
           T(QStringLiteral("Layout"), QStringLiteral("Top"), {{P("Layout"), QStringLiteral("tlTop")}}),
           T(QStringLiteral("Margin"), QStringLiteral("5"), {{P("Border"), 5}}),
           T(QStringLiteral("WindowTitleBar"), QStringLiteral("True"), {{QStringLiteral("MoveHandle"), true}})});
      add(TextAnimationRows());
      add(TextEffectRows());
      add(FadeRows(false));
      break;
    case otText:
      add({B(QStringLiteral("Text"), {{P("Lines"), Text()}})});
      add(FontRows());
      // RowPitch 40000 is expected clamped to 32767.
      add({T(QStringLiteral("Alignment"), QStringLiteral("Center"), {{P("Alignment"), QStringLiteral("taCenter")}}),
           T(QStringLiteral("RowPitch"), QStringLiteral("40000"), {{P("RowPitch"), 32767}}),
           T(QStringLiteral("Margin"), QStringLiteral("3"), {{P("Border"), 3}})});
      add(TextAnimationRows());
      add(TextEffectRows());
      add(FadeRows(false));
      break;
    case otShape:
      add({B(QStringLiteral("Text"), {{P("Caption"), Text()}})});
      add(FontRows());
      // Shape "None" stores -1, and BrushStyle "Clear" stores 1001 in Gradient. PenWidth -5, Round
      // -1 and Margin -5 each give 0; AnimInInterval 0 and AnimOutDelay -9 each give 1.
      add({T(QStringLiteral("Alignment"), QStringLiteral("Left"), {{P("Alignment"), QStringLiteral("taLeftJustify")}}),
           T(QStringLiteral("Layout"), QStringLiteral("Top"), {{P("Layout"), QStringLiteral("tlTop")}}),
           T(QStringLiteral("Margin"), QStringLiteral("-5"), {{P("Margin"), 0}}),
           T(QStringLiteral("Shape"), QStringLiteral("None"), {{P("Shape"), -1}}),
           B(QStringLiteral("PenColor"), {{P("BorderColor"), Color()}}),
           T(QStringLiteral("PenWidth"), QStringLiteral("-5"), {{P("BorderWidth"), 0}}),
           B(QStringLiteral("BrushColor"), {{P("Color"), Color()}}),
           T(QStringLiteral("BrushStyle"), QStringLiteral("Clear"), {{P("Gradient"), 1001}}),
           B(QStringLiteral("GradientColor"), {{P("GradientColor"), Color()}}),
           T(QStringLiteral("Round"), QStringLiteral("-1"), {{P("Round"), 0}}),
           B(QStringLiteral("Image"), {{P("Picture"), Picture()}}),
           T(QStringLiteral("WindowTitleBar"), QStringLiteral("True"), {{QStringLiteral("MoveHandle"), true}}),
           T(QStringLiteral("Animated"), QStringLiteral("True"), {{P("AnimActive"), true}}),
           T(QStringLiteral("AnimInStyle"), QStringLiteral("Zoom"), {{P("AnimInStyle"), 5}}),
           T(QStringLiteral("AnimInStep"), QStringLiteral("7"), {{P("AnimInStep"), 7}}),
           T(QStringLiteral("AnimInInterval"), QStringLiteral("0"), {{P("AnimInInterval"), 1}}),
           T(QStringLiteral("AnimInDelay"), QStringLiteral("12"), {{P("AnimInDelay"), 12}}),
           T(QStringLiteral("AnimInFromMargin"), QStringLiteral("True"), {{P("AnimInFromMargin"), true}}),
           T(QStringLiteral("AnimOutStyle"), QStringLiteral("MoveToTop"), {{P("AnimOutStyle"), 3}}),
           T(QStringLiteral("AnimOutStep"), QStringLiteral("2"), {{P("AnimOutStep"), 2}}),
           T(QStringLiteral("AnimOutInterval"), QStringLiteral("30"), {{P("AnimOutInterval"), 30}}),
           T(QStringLiteral("AnimOutDelay"), QStringLiteral("-9"), {{P("AnimOutDelay"), 1}}),
           T(QStringLiteral("AnimOutToMargin"), QStringLiteral("True"), {{P("AnimOutToMargin"), true}}),
           T(QStringLiteral("LeftMargin"), QStringLiteral("4"), {{P("LeftMargin"), 4}}),
           T(QStringLiteral("RightMargin"), QStringLiteral("6"), {{P("RightMargin"), 6}}),
           T(QStringLiteral("TopMargin"), QStringLiteral("8"), {{P("TopMargin"), 8}}),
           T(QStringLiteral("BottomMargin"), QStringLiteral("10"), {{P("BottomMargin"), 10}}),
           T(QStringLiteral("AnimRepeatCount"), QStringLiteral("3"), {{P("AnimRepeatCount"), 3}})});
      add(FadeRows(false));
      break;
    case otBalloon:
      add({B(QStringLiteral("Text"), {{P("Caption"), Text()}})});
      add(FontRows());
      // Arrow "TopRight" stores 4.
      add({T(QStringLiteral("Alignment"), QStringLiteral("Right"),
             {{P("Alignment"), QStringLiteral("taRightJustify")}}),
           T(QStringLiteral("Layout"), QStringLiteral("Bottom"), {{P("Layout"), QStringLiteral("tlBottom")}}),
           T(QStringLiteral("Margin"), QStringLiteral("4"), {{P("Margin"), 4}}),
           T(QStringLiteral("Arrow"), QStringLiteral("TopRight"), {{P("Arrow"), 4}}),
           B(QStringLiteral("BackColor"), {{P("Color"), Color()}}),
           B(QStringLiteral("BorderColor"), {{P("BorderColor"), Color()}})});
      add(FadeRows(false));
      break;
    case otNote:
      add({B(QStringLiteral("Text"), {{P("Caption"), Text()}})});
      add(FontRows());
      // Graphic "None" stores 12, and Margin 0 stays 0.
      add({T(QStringLiteral("Alignment"), QStringLiteral("Center"), {{P("Alignment"), QStringLiteral("taCenter")}}),
           T(QStringLiteral("Margin"), QStringLiteral("0"), {{P("Margin"), 0}}),
           T(QStringLiteral("Graphic"), QStringLiteral("None"), {{P("Graphic"), 12}}),
           T(QStringLiteral("Flat"), QStringLiteral("True"), {{P("Flat"), true}}),
           T(QStringLiteral("Shadow"), QStringLiteral("False"), {{P("Shadow"), false}}),
           T(QStringLiteral("Round"), QStringLiteral("15"), {{P("Round"), 15}}),
           B(QStringLiteral("BackColor"), {{P("BackColor"), Color()}})});
      add(FadeRows(false));
      break;
    case otSlideShow:
      // The folder is expected stored relative. Interval -1 gives 0.
      add({B(QStringLiteral("Folder"), {{P("Folder"), relativeFolder}}),
           T(QStringLiteral("Interval (ms)"), QStringLiteral("-1"), {{P("Interval"), 0}})});
      add(FadeRows(false));
      break;
    case otMemo:
      add({B(QStringLiteral("Text"), {{P("Lines"), Text()}})});
      add(FontRows());
      add({T(QStringLiteral("Alignment"), QStringLiteral("Right"),
             {{P("Alignment"), QStringLiteral("taRightJustify")}}),
           T(QStringLiteral("WordWrap"), QStringLiteral("False"), {{P("WordWrap"), false}}),
           T(QStringLiteral("ScrollBars"), QStringLiteral("Both"), {{P("ScrollBars"), QStringLiteral("ssBoth")}}),
           B(QStringLiteral("BackColor"), {{P("Color"), Color()}}),
           T(QStringLiteral("Border"), QStringLiteral("False"), {{P("BorderStyle"), QStringLiteral("bsNone")}})});
      break;
    case otRichText:
      // One button writes both the document bytes and a PlainText flag set to true.
      add({B(QStringLiteral("RichText"), {{P("Document"), BytesToJson(Answers::Document)}, {P("PlainText"), true}}),
           T(QStringLiteral("WordWrap"), QStringLiteral("False"), {{P("WordWrap"), false}}),
           T(QStringLiteral("ScrollBars"), QStringLiteral("None"), {{P("ScrollBars"), QStringLiteral("ssNone")}}),
           B(QStringLiteral("BackColor"), {{P("Color"), Color()}}),
           T(QStringLiteral("Border"), QStringLiteral("False"), {{P("BorderStyle"), QStringLiteral("bsNone")}})});
      break;
    case otWebBrowser: {
      // Choosing File stores BrowserType 1 and clears URL in the same step.
      add({T(QStringLiteral("BrowserType"), QStringLiteral("File"), {{P("BrowserType"), 1}, {P("URL"), QString()}})});
      // Before BrowserType is applied, the row is shown as WebsiteURL; the name check uses that.
      // When this case runs, the row is looked up as FileName, and the chosen file lands in URL.
      TRowCase target = B(QStringLiteral("FileName"), {{P("URL"), relativeFile}});
      target.ShownAs = QStringLiteral("WebsiteURL");
      rows.push_back(target);
      break;
    }
    case otMediaPlayer:
      // The typed Play row writes Active, and Loop writes IsRepeat.
      add({B(QStringLiteral("FileName"), {{P("MediaFile"), relativeFile}}),
           T(QStringLiteral("Play"), QStringLiteral("False"), {{P("Active"), false}}),
           T(QStringLiteral("Loop"), QStringLiteral("False"), {{P("IsRepeat"), false}}),
           T(QStringLiteral("ControlBar"), QStringLiteral("False"), {{P("ControlBar"), false}}),
           T(QStringLiteral("Border"), QStringLiteral("False"), {{P("Border"), false}})});
      break;
    case otFlashPlayer:
      add({B(QStringLiteral("FileName"), {{P("MovieFile"), relativeFile}}),
           T(QStringLiteral("Loop"), QStringLiteral("False"), {{P("Loop"), false}}),
           T(QStringLiteral("ContextMenu"), QStringLiteral("False"), {{P("ContextMenu"), false}}),
           T(QStringLiteral("Border"), QStringLiteral("False"), {{P("BorderStyle"), QStringLiteral("bsNone")}})});
      break;
    case otPDFReader:
      add({B(QStringLiteral("FileName"), {{P("FileName"), relativeFile}}),
           T(QStringLiteral("Border"), QStringLiteral("False"), {{P("BorderStyle"), QStringLiteral("bsNone")}})});
      break;
    case otMultilineText:
      add({B(QStringLiteral("Text"), {{P("Caption"), Text()}})});
      add(FontRows());
      add({T(QStringLiteral("Alignment"), QStringLiteral("Right"),
             {{P("Alignment"), QStringLiteral("taRightJustify")}}),
           B(QStringLiteral("BackColor"), {{P("Color"), Color()}}),
           T(QStringLiteral("Transparent"), QStringLiteral("False"), {{P("Transparent"), false}}),
           T(QStringLiteral("Animated"), QStringLiteral("True"), {{P("AnimActive"), true}}),
           T(QStringLiteral("AnimStyle"), QStringLiteral("Scroll"), {{P("AnimStyle"), 1}}),
           T(QStringLiteral("AnimInterval(ms)"), QStringLiteral("0"), {{P("AnimInterval"), 1}}),
           T(QStringLiteral("AnimStep"), QStringLiteral("10000"), {{P("AnimStep"), 9999}}),
           T(QStringLiteral("AnimDelay(ms)"), QStringLiteral("5"), {{P("AnimDelay"), 5}}),
           T(QStringLiteral("AnimFromBottom"), QStringLiteral("False"), {{P("AnimFromBottom"), false}}),
           T(QStringLiteral("AnimRepeatCount"), QStringLiteral("4"), {{P("AnimRepeatCount"), 4}})});
      break;
  }
  // The common groups always follow the kind's own rows.
  for (auto& r : CommonRows(kind)) rows.push_back(std::move(r));
  return rows;
}

// The object under test sits where its kind may: a splitter in a group box, a tab sheet in a
// notebook (beside a second sheet), every other kind on the page.
void PlaceObject(TAuObject& panel, TObjectType kind) {
  if (kind == otSplitter) {
    // A splitter is given a group box as its parent rather than the page.
    TAuObject& box = AddObject(panel, otGroupBox, QStringLiteral("Box"), {10, 10, 200, 150});
    TAuObject& splitter = AddObject(box, otSplitter, QStringLiteral("Subject"), {20, 20, 5, 80});
    // The splitter starts aligned left with crHSplit. The Align Right case must then change both
    // Align and Cursor.
    splitter.Align = alLeft;
    splitter.Cursor = crHSplit;
    return;
  }
  if (kind == otTabSheet || kind == otTabNotebook) {
    // The tested object is named "Subject", whichever of the notebook or a sheet it is.
    TAuObject& book =
        AddObject(panel, otTabNotebook, kind == otTabNotebook ? QStringLiteral("Subject") : QStringLiteral("Book"),
                  {10, 10, 280, 180});
    AddObject(book, otTabSheet, kind == otTabSheet ? QStringLiteral("Subject") : QStringLiteral("First"));
    // The second sheet gives DefaultTabSheet a "Second" choice and sits beside a tested sheet.
    AddObject(book, otTabSheet, QStringLiteral("Second"));
    return;
  }
  // Every other kind goes straight on the page at a fixed rectangle.
  AddObject(panel, kind, QStringLiteral("Subject"), {16, 24, 120, 64});
}

// The fixture is run once per object kind given by the parameter.
class InspectorKinds : public InspectorTest, public ::testing::WithParamInterface<TObjectType> {};

// Applies every row of one kind through the grid and builds the expected page by writing the same
// values into the JSON form. It compares the two pages' bytes, then undoes and redoes all the
// steps.
TEST_P(InspectorKinds, EveryRowThroughTheGridEqualsTheModelSetDirectly) {
  const TObjectType kind = GetParam();
  StartWith([&](TAuObject& panel) { PlaceObject(panel, kind); });
  // Creates the chosen folder and an empty chosen file. Their relative paths are what the Folder
  // and FileName rows expect to store.
  QDir().mkpath(ChosenFolder());
  QDir().mkpath(QFileInfo(ChosenFile()).absolutePath());
  QFile(ChosenFile()).open(QIODevice::WriteOnly);
  // The editors must be answered before any button row runs.
  AnswerEveryEditor();
  SelectObject(QStringLiteral("Subject"));
  TAuObject* subject = Object(QStringLiteral("Subject"));
  ASSERT_NE(subject, nullptr);
  // The path is taken before the edits, because the Name case renames the object away from
  // "Subject". The path is later used to find the same object in the re-read page.
  const TObjectPath path = State().PathOf(subject);
  // The page as it stood before any edit. It is both the base of the expected page and the target
  // of the undo check.
  const QByteArray original = LoadedPageBytes();
  // The undo steps are counted from here, not from zero.
  const int startIndex = State().UndoStack().index();

  const std::vector<TRowCase> cases = KindRows(kind, MakeRelativePath(ChosenFile()), MakeRelativePath(ChosenFolder()));
  QStringList expectedNames;
  // ShownAs replaces Row only in this list of names shown at the start.
  for (const TRowCase& c : cases) expectedNames << (c.ShownAs.isEmpty() ? c.Row : c.ShownAs);
  EXPECT_EQ(Grid().RowNames(), expectedNames) << "the rows of " << GetObjectTypeName(kind).toStdString();

  // The same values written through the JSON form of the object.
  QJsonObject json = AuObjectToJson(*subject);
  for (const TRowCase& c : cases) {
    SCOPED_TRACE(c.Row.toStdString());
    // Structural rows are never applied, so they add no undo step and no edits.
    if (c.Input == TRowCase::Structural) continue;
    // The lookup happens after the earlier cases, so a row renamed by one of them is found under
    // its new name.
    const int row = Grid().FindRow(c.Row);
    ASSERT_GE(row, 0) << "rows: " << Grid().RowNames().join(u',').toStdString();
    const int before = State().UndoStack().count();
    if (c.Input == TRowCase::Typed)
      EXPECT_TRUE(Grid().ApplyText(row, c.Text));
    else
      Grid().RunButton(row);
    // Each typed value or button run must add exactly one undo step, even when it writes several
    // fields.
    EXPECT_EQ(State().UndoStack().count(), before + 1) << "one step";
    // The edits are applied in case order, so a later case overwrites a field an earlier one set.
    // For a splitter, Cursor ends at -21, not the -14 from Align.
    for (const TEdit& e : c.Edits) SetPath(json, e.Path.split(u'.'), e.Value);
  }
  // No message was expected to be shown during all the edits. The ones shown are printed if this
  // fails.
  EXPECT_TRUE(Recorded().Shown.empty()) << ShownMessages().join(u'\n').toStdString();

  // Re-reads the original bytes into a fresh page, so the expected page starts from the same state
  // as the grid did.
  TPageData direct;
  {
    // QBuffer takes a non-const pointer. The buffer is opened ReadOnly.
    QBuffer buffer(const_cast<QByteArray*>(&original));
    buffer.open(QIODevice::ReadOnly);
    TStream s(&buffer);
    ASSERT_TRUE(ReadPageStream(s, direct));
  }
  TAuObject* at = direct.PanelObject.get();
  // Follows every index but the last to reach the tested object's parent in the re-read page.
  for (size_t k = 0; k + 1 < path.Indexes.size(); ++k) at = at->Objects[path.Indexes[k]].get();
  auto edited = NewAuObject();
  QString error;
  ASSERT_TRUE(AuObjectFromJson(json, *edited, error)) << error.toStdString();
  // Puts the object rebuilt from the edited JSON in place of the tested object.
  at->Objects[path.Indexes.back()] = std::move(edited);
  const QByteArray expected = WriteBytes([&](TStream& s) { return WritePageStream(s, direct); });

  const QByteArray viaGrid = LoadedPageBytes();
  // Compared as hex strings, so a mismatch prints readable bytes.
  EXPECT_EQ(viaGrid.toHex().toStdString(), expected.toHex().toStdString());

  // One undo per step added since the start, including any steps that did not come from a row
  // case.
  const int steps = State().UndoStack().index() - startIndex;
  for (int i = 0; i < steps; ++i) Form->Actions().UndoAction->trigger();
  EXPECT_EQ(LoadedPageBytes(), original) << "undoing every step gives the page back byte for byte";
  // After all the undos, the stack must also report clean, not just give equal bytes.
  EXPECT_TRUE(State().UndoStack().isClean());
  for (int i = 0; i < steps; ++i) Form->Actions().RedoAction->trigger();
  EXPECT_EQ(LoadedPageBytes(), viaGrid) << "redoing every step gives the edited page";
}

std::vector<TObjectType> AllKinds() {
  std::vector<TObjectType> kinds;
  // Assumes the kinds are numbered 0 to ObjectTypeCount - 1 without gaps.
  for (int k = 0; k < ObjectTypeCount; ++k) kinds.push_back(static_cast<TObjectType>(k));
  return kinds;
}

// Each instance is named after its kind, so a failure names the kind.
INSTANTIATE_TEST_SUITE_P(All, InspectorKinds, ::testing::ValuesIn(AllKinds()),
                         [](const auto& info) { return GetObjectTypeName(info.param).toStdString(); });

}  // namespace

// A row names its field by a path; a misspelt path matches nothing and its row would silently be
// missing from the grid.
TEST(InspectorRowTables, EveryPathNamesAFieldOfItsRecord) {
  // Collects every row-table path that names no field of its record. The paths are printed one per
  // line if any are found.
  const QStringList unmatched = UnmatchedRowFieldPaths();
  EXPECT_TRUE(unmatched.isEmpty()) << unmatched.join(QStringLiteral("\n")).toStdString();
}
