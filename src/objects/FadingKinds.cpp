/*
 * Builds the controls of the fading kinds on one base that owns a fader and a fade clock. Each
 * kind binds its fader's OnApply to rewrite the opacity it shows, which is a picture's alpha blend
 * or the text effect's alpha, and routes OnFadeOver to ReportFadeOver so the page learns of the
 * turn. ApplyPayload copies the record's fade settings into the fader and marks the look owed; the
 * picture kinds build their picture later through Rebuild, while the text kinds hand the record to
 * an effect text object that renders itself. Every change of opacity or animation state ends by
 * resyncing the matching clock, which runs only live and only while there is something to show.
 * SettleForSnapshot brings each kind to its resting look and stops its clocks.
 */
#include "objects/FadingKinds.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "model/PayloadsFading.h"
#include "objects/ObjectKinds.h"
#include "render/BalloonImage.h"
#include "render/DeviceScale.h"
#include "render/FadeButton.h"
#include "render/NoteImage.h"
#include "render/Outline.h"
#include "render/PaintedImage.h"
#include "render/PictureDecode.h"

namespace {

// The payload of a control's record; the creator checked its kind.
template <class P>
const P* PayloadOf(const TAuObject* object) {
  // Null when the object or its payload is missing, so callers can bail out. The static_cast is
  // unchecked and relies on the creator having made the kind that matches the payload.
  return object && object->Payload ? static_cast<const P*>(object->Payload.get()) : nullptr;
}
template <class P>
P* MutablePayloadOf(TAuObject* object) {
  return object && object->Payload ? static_cast<P*>(object->Payload.get()) : nullptr;
}

// A default fade setting, built once on first use, so each kind's FadeParam can return a reference
// even when its record has no payload.
const TFadeParam& NoFadeParam() {
  static const TFadeParam none;
  return none;
}

// A damaged file may ask for a zero or negative interval, which would make a timer spin.
void StartTimer(TControlClock& clock, int ms) { clock.Start(std::max(1, ms)); }

// Stored lines are separated by CR LF; single CR or LF count as breaks too.
QStringList SplitLines(const QString& text) {
  // Every kind of line break: CR LF, CR alone, LF alone.
  QStringList lines;
  // Example: "a\r\nb\rc" appends "a" at the CR, skips its LF, appends "b" at the lone CR, and "c"
  // after the loop, giving three lines. "a\n" gives "a" and an empty last line, and empty text
  // gives one empty line.
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n') continue;
    lines.append(text.mid(start, i - start));
    // A CR directly followed by an LF is one break; the LF is stepped over so it does not add an
    // empty line.
    if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  lines.append(text.mid(start));
  return lines;
}

}  // namespace

// ---- the fading base ----

TFadingControl::TFadingControl(TAuObject& object, QWidget* host, const TControlContext& context)
    : TGraphicControl(object, host, context),
      FFadeTimer(
          this, [](QObject* o) { static_cast<TFadingControl*>(o)->FadeTick(); }, TFader::TickIntervalMs) {}

TFadingControl::~TFadingControl() = default;

void TFadingControl::BindFader(TFader& fader) {
  fader.OnFadeOver = [this] { ReportFadeOver(); };
}

// The clock is started only when idle: starting an active QTimer restarts its interval, so
// repeated SetAlpha calls would keep pushing the next step back. Off the live canvas, with fading
// off, or once the fader rests, the clock stops.
void TFadingControl::RestartFadeClock() {
  const TFader& f = Fader();
  if (Live() && f.Fade() && !f.Resting()) {
    if (!FFadeTimer.IsActive()) FFadeTimer.Timer().start();
  } else {
    FFadeTimer.Stop();
  }
}

void TFadingControl::FadeTick() {
  TFader& f = Fader();
  // A tick that arrives after the fader came to rest does nothing itself; the resync below then
  // stops the clock.
  if (!f.Resting()) f.Tick();
  // Whatever the turn's handler did, the clock runs on only while there is a fade to show.
  RestartFadeClock();
}

// The fader decides between stepping towards alpha and showing it at once; the clock follows its
// state either way.
void TFadingControl::SetAlpha(int alpha) {
  Fader().SetAlpha(alpha);
  RestartFadeClock();
}

// A negative result from MouseAlphaFor means this event asks for no opacity. The return value
// tells the caller whether the event was taken, and an object without a record takes none.
bool TFadingControl::MouseAlpha(TMouseAlphaEvent event) {
  if (!AuObject) return false;
  const int alpha = MouseAlphaFor(FadeParam(), event, isEnabled());
  if (alpha < 0) return false;
  SetAlpha(alpha);
  return true;
}

// Ignored on the editing canvas. While the pointer is over this very control the host already
// shows its hover opacity, so a focus change must not apply Enter or Leave over it.
void TFadingControl::FocusLook(bool on) {
  const TGraphicHost* host = TGraphicHost::Find(HostWidget());
  if (!Live() || (host && host->Hovered() == this)) return;
  IsMouseOver = on;
  MouseAlpha(on ? TMouseAlphaEvent::Enter : TMouseAlphaEvent::Leave);
}

// The cycle leaves the fader moving, so the clock is started here.
void TFadingControl::DoFadeCirculate(bool forword) {
  Fader().DoFadeCirculate(forword);
  RestartFadeClock();
}

// After any pending change is applied, the fader is reset to its own Alpha so no step of a fade is
// left half done. The clock is stopped directly, whatever the fader's state.
void TFadingControl::SettleForSnapshot() {
  // A change waiting for the turn is what the page would show once the cycle is over.
  if (Fader().Swap.Pending()) ApplyPendingSwap();
  Fader().Reset(Fader().Alpha());
  FFadeTimer.Stop();
}

// Null both for controls that are not fading kinds and when ControlOf gives null, since
// dynamic_cast of a null pointer yields null.
TFadingControl* FadingControlOf(const TAuObject& object) { return dynamic_cast<TFadingControl*>(ControlOf(object)); }

// ---- picture kinds ----

TFadePngControl::TFadePngControl(TAuObject& object, QWidget* parent, const TControlContext& context)
    : TFadingControl(object, parent, context) {}

// Each step's percentage reaches the picture's alpha copy; every actual rewrite is counted for
// AlphaWriteCount.
void TFadePngControl::BindImageFader(TFader& fader) {
  fader.OnApply = [this](int percent) {
    // Only a changed percentage rewrites the alpha copy.
    if (!Look().SetAlphaBlend(percent)) return;
    NoteAlphaWrite();
    update();
  };
  BindFader(fader);
}

// Until the record has been applied once, a size change applies it whole; afterwards it only marks
// the look owed.
void TFadePngControl::SizeChanged() {
  if (!FLoaded)
    ApplyPayload();
  else
    RequestLook();
}

// The scale is checked before Image() so that a build owed by EnsureLook uses the new FScale.
// Content is painted after the blended picture, at full opacity, and the design outline goes on
// top.
void TFadePngControl::Paint(QPainter& p) {
  // A new device pixel ratio or fit scale builds the look again at it, rather than showing an
  // enlarged or shrunk copy.
  if (const qreal scale = PaintDeviceScale(p); scale != FScale) {
    FScale = scale;
    FLookStale = true;
  }
  Image().Paint(p);  // builds the look first when it is owed
  PaintContent(p);
  if (Editing()) DrawDesignOutline(p, rect());
}

// Hovering on the editing canvas changes nothing.
void TFadePngControl::enterEvent(QEnterEvent* event) {
  (void)event;
  if (Live()) MouseAlpha(TMouseAlphaEvent::Enter);
}

void TFadePngControl::leaveEvent(QEvent* event) {
  (void)event;
  if (Live()) MouseAlpha(TMouseAlphaEvent::Leave);
}

// ---- fade button ----

TAuFadeButton::TAuFadeButton(TAuObject& object, QWidget* parent, const TControlContext& context)
    : TFadePngControl(object, parent, context) {
  // Bound in the body because the kind's own fader member exists only from here on; the base
  // constructor cannot reach it.
  BindImageFader(FFader);
}

const TFadeParam& TAuFadeButton::FadeParam() const {
  const auto* b = PayloadOf<TFadeButtonPayload>(AuObject);
  return b ? b->FadeParam : NoFadeParam();
}

// The look is only marked owed here; the clock is resynced because the new fade settings may start
// or end a fade.
void TAuFadeButton::ApplyPayload() {
  const auto* b = PayloadOf<TFadeButtonPayload>(AuObject);
  if (!b) return;
  FLoaded = true;
  // Drawn transparent: a bitmap loses its bottom-left colour.
  FPicture = ImageForDrawing(DecodePicture(b->Picture), b->Picture.Kind, true);
  ApplyFadeParam(FFader, b->FadeParam);
  RequestLook();
  RestartFadeClock();
}

// The face is built at the current size and device scale; the caption and picture are left out of
// it and are painted by PaintContent on every paint.
void TAuFadeButton::Rebuild() {
  FLookStale = false;
  const auto* b = PayloadOf<TFadeButtonPayload>(AuObject);
  if (!b) return;
  FImage.SetPicture(BuildFadeButtonImage(size(), *b, FScale));
  FImage.ResetImage();
  CountRebuild();
  update();
}

void TAuFadeButton::PaintContent(QPainter& painter) {
  if (const auto* b = PayloadOf<TFadeButtonPayload>(AuObject)) PaintFadeButtonContent(painter, size(), *b, FPicture);
}

// Only a repaint follows, since PaintContent reads the caption from the record each time.
void TAuFadeButton::ShowCaption(const QString& text) {
  auto* b = MutablePayloadOf<TFadeButtonPayload>(AuObject);
  if (!b) return;
  b->Caption = text;
  // Caption and picture are painted over the face, which does not change.
  update();
}

// Clearing drops any recorded text, picture or file change.
void TAuFadeButton::ApplyPendingSwap() {
  // Nothing names a fade button as the target of a text or picture change.
  FFader.Swap.Clear();
}

// ---- shape ----

TAuShape::TAuShape(TAuObject& object, QWidget* parent, const TControlContext& context)
    : TFadePngControl(object, parent, context),
      FAnimTimer(this, [](QObject* o) { static_cast<TAuShape*>(o)->AnimTick(); }) {
  BindImageFader(FFader);
}

// Each caller checks AuObject first, directly or through Animating, and the shape payload is then
// taken as present.
const TShapeFields& TAuShape::Fields() const { return *PayloadOf<TShapePayload>(AuObject); }

const TFadeParam& TAuShape::FadeParam() const {
  const auto* s = PayloadOf<TShapePayload>(AuObject);
  return s ? s->FadeParam : NoFadeParam();
}

// AuObject is tested before Fields is read; the editing canvas never animates.
bool TAuShape::Animating() const { return Live() && AuObject && Fields().AnimActive; }

void TAuShape::ApplyPayload() {
  if (!AuObject) return;
  const TShapeFields& s = Fields();
  FLoaded = true;
  FPicture = DecodeShapePicture(s.Picture);
  ApplyFadeParam(FFader, s.FadeParam);
  // Waiting for the first entrance, AnimInDelay away.
  FAnim.Start(s);
  RequestLook();
  SyncAnimTimer();
  RestartFadeClock();
}

void TAuShape::Rebuild() {
  FLookStale = false;
  if (!AuObject) return;
  const TShapeFields& s = Fields();
  // While animating, the frame comes from the animation's current state; otherwise the resting
  // frame for the current size is used.
  const TShapeFrame frame = Animating() ? FAnim.Frame(s, width(), height()) : RestingShapeFrame(s, width(), height());
  FImage.SetPicture(BuildShapeImage(s, width(), height(), FPicture, frame, FScale));
  // A frame may set the blend itself (the fade entrance waits invisible); otherwise the current
  // blend applies to the new picture.
  if (frame.AlphaBlend && FImage.SetAlphaBlend(*frame.AlphaBlend))
    NoteAlphaWrite();
  else
    FImage.ResetImage();
  CountRebuild();
  update();
  // Every rebuild ends by resyncing the animation clock, so AnimTick's rebuild branch needs no
  // second sync.
  SyncAnimTimer();
}

// Example: with AnimRepeatCount 2, once AnimCount reaches 3 while Waiting the clock stops. A count
// of 0 or less never stops it this way.
void TAuShape::SyncAnimTimer() {
  if (!Animating()) {
    FAnimTimer.Stop();
    return;
  }
  const TShapeFields& s = Fields();
  // Once the last entrance has been counted, every further tick would do nothing.
  if (s.AnimRepeatCount > 0 && FAnim.AnimState == ShapeAnimState::Waiting && FAnim.AnimCount > s.AnimRepeatCount) {
    FAnimTimer.Stop();
    return;
  }
  // The interval is that of the current state, so a state change takes its new pace from this
  // call.
  StartTimer(FAnimTimer, FAnim.Interval);
}

void TAuShape::AnimTick() {
  if (!Animating()) {
    FAnimTimer.Stop();
    return;
  }
  // A tick may only change the blend, which is written straight into the picture without a
  // rebuild, or ask for a full rebuild.
  const TShapeAnimation::TTickResult r = FAnim.Tick(Fields());
  if (r.AlphaBlend && FImage.SetAlphaBlend(*r.AlphaBlend)) {
    NoteAlphaWrite();
    update();
  }
  if (r.Rebuild)
    Rebuild();
  else
    SyncAnimTimer();
}

// The clock is resynced because the new state brings its own interval and may leave the Waiting
// state that stopped it.
void TAuShape::SetAnimState(int state) {
  if (!AuObject) return;
  FAnim.SetAnimState(Fields(), state);
  SyncAnimTimer();
}

// A shape's caption is part of its built picture, so the look is rebuilt at once rather than
// marked owed.
void TAuShape::ShowCaption(const QString& text) {
  auto* s = MutablePayloadOf<TShapePayload>(AuObject);
  if (!s) return;
  s->Caption = text;
  Rebuild();
}

// Decoded once here and kept, so rebuilds at new sizes or scales do not decode again.
void TAuShape::ChangePicture(const TPicture& picture) {
  auto* s = MutablePayloadOf<TShapePayload>(AuObject);
  if (!s) return;
  s->Picture = picture;
  FPicture = DecodeShapePicture(s->Picture);
  Rebuild();
}

void TAuShape::ApplyPendingSwap() {
  auto* s = MutablePayloadOf<TShapePayload>(AuObject);
  // The swap is moved out and then cleared, so the pending change is dropped even when there is no
  // record or nothing is pending.
  TFadeSwap swap = std::move(FFader.Swap);
  FFader.Swap.Clear();
  if (!s || !swap.Pending()) return;
  if (swap.ShowText) s->Caption = swap.ShowTextString;
  if (swap.ChangePicture) {
    s->Picture = swap.PictureForChange;
    FPicture = DecodeShapePicture(s->Picture);
  }
  // A file change has nothing to load for a shape; it is rebuilt all the same.
  Rebuild();
}

// Rebuild resyncs the animation clock and may start it again while animating, so the clock is
// stopped last.
void TAuShape::SettleForSnapshot() {
  if (Animating()) FAnim.SetAnimState(Fields(), ShapeAnimState::Shown);
  TFadePngControl::SettleForSnapshot();
  Rebuild();
  FAnimTimer.Stop();
}

// ---- balloon and note ----

template <class Payload, class Fields, QImage (*Build)(const Fields&, QSize, qreal)>
TCaptionFadePng<Payload, Fields, Build>::TCaptionFadePng(TAuObject& object, QWidget* parent,
                                                         const TControlContext& context)
    : TFadePngControl(object, parent, context) {
  BindImageFader(FFader);
}

template <class Payload, class Fields, QImage (*Build)(const Fields&, QSize, qreal)>
const TFadeParam& TCaptionFadePng<Payload, Fields, Build>::FadeParam() const {
  const auto* p = PayloadOf<Payload>(AuObject);
  return p ? p->FadeParam : NoFadeParam();
}

template <class Payload, class Fields, QImage (*Build)(const Fields&, QSize, qreal)>
void TCaptionFadePng<Payload, Fields, Build>::ApplyPayload() {
  // Balloons and notes have no picture to decode; Build makes the whole look from the payload.
  const auto* p = PayloadOf<Payload>(AuObject);
  if (!p) return;
  FLoaded = true;
  ApplyFadeParam(FFader, p->FadeParam);
  RequestLook();
  RestartFadeClock();
}

template <class Payload, class Fields, QImage (*Build)(const Fields&, QSize, qreal)>
void TCaptionFadePng<Payload, Fields, Build>::Rebuild() {
  this->FLookStale = false;
  const auto* p = PayloadOf<Payload>(AuObject);
  if (!p) return;
  FImage.SetPicture(Build(*p, size(), this->FScale));
  FImage.ResetImage();
  CountRebuild();
  update();
}

template <class Payload, class Fields, QImage (*Build)(const Fields&, QSize, qreal)>
void TCaptionFadePng<Payload, Fields, Build>::ShowCaption(const QString& text) {
  auto* p = MutablePayloadOf<Payload>(AuObject);
  if (!p) return;
  p->Caption = text;
  Rebuild();
}

template <class Payload, class Fields, QImage (*Build)(const Fields&, QSize, qreal)>
void TCaptionFadePng<Payload, Fields, Build>::ApplyPendingSwap() {
  // The text is copied out before the fields are cleared, because ShowCaption rebuilds at once. A
  // recorded file load is dropped.
  TFadeSwap& swap = FFader.Swap;
  const bool show = swap.ShowText;
  const QString text = swap.ShowTextString;
  swap.ShowText = false;
  swap.ShowTextString.clear();
  swap.LoadFile = false;
  swap.LoadFileName.clear();
  if (show) ShowCaption(text);
}

// The template's members are defined only in this file, so the two kinds that use it are
// instantiated here.
template class TCaptionFadePng<TBalloonPayload, TBalloonFields, BuildBalloonImage>;
template class TCaptionFadePng<TNotePayload, TNoteFields, BuildNoteImage>;

TAuBalloon::TAuBalloon(TAuObject& object, QWidget* parent, const TControlContext& context)
    : TCaptionFadePng(object, parent, context) {
  // QWidget keeps the control at least this large on every resize.
  setMinimumSize(TBalloonPayload::MinWidth, TBalloonPayload::MinHeight);
}

// ---- slide show ----

TAuSlideShow::TAuSlideShow(TAuObject& object, QWidget* parent, const TControlContext& context)
    : TFadePngControl(object, parent, context),
      FSlideTimer(this, [](QObject* o) { static_cast<TAuSlideShow*>(o)->DoNext(); }) {
  // The fader and picture live inside FSlides, so their callbacks are wired here instead of
  // through BindImageFader and BindFader.
  FSlides.Fader.OnApply = [this](int percent) {
    if (!FSlides.Image.SetAlphaBlend(percent)) return;
    NoteAlphaWrite();
    update();
  };
  // The slide show swaps its slide itself at the turn; the page then applies whatever else it
  // recorded.
  FSlides.OnFadeOver = [this] {
    CountRebuild();
    update();
    ReportFadeOver();
  };
  FSlides.OnChange = [this] {
    // The slide show built its picture itself.
    FLookStale = false;
    CountRebuild();
    update();
  };
}

const TFadeParam& TAuSlideShow::FadeParam() const {
  const auto* s = PayloadOf<TSlideShowPayload>(AuObject);
  return s ? s->FadeParam : NoFadeParam();
}

void TAuSlideShow::ApplyPayload() {
  const auto* s = PayloadOf<TSlideShowPayload>(AuObject);
  if (!s) return;
  FLoaded = true;
  FSlides.Settings = *s;
  FSlides.Picture.Clear();
  FSlides.DecodedSlide = QImage();
  ApplyFadeParam(FSlides.Fader, s->FadeParam);
  // Built when first drawn (or when a slide is shown below).
  FSlides.SetSize(size(), false);
  RequestLook();
  // The file list is read on the editing canvas too; only live does it show a slide and start
  // playing, after DoStop has cleared any earlier play state.
  FSlides.DoFileListIn(Context().ProjectFolder);
  FSlides.DoStop();
  // The editing canvas loads no slide and runs no slide clock.
  if (Live() && s->Play) {
    FSlides.DoNext();
    FSlides.DoPlay();
  }
  SyncSlideTimer();
  RestartFadeClock();
  update();
}

void TAuSlideShow::SizeChanged() {
  if (!FLoaded) {
    ApplyPayload();
    return;
  }
  // An unchanged size leaves the built slide alone.
  if (FSlides.Size() == size()) return;
  FSlides.SetSize(size(), false);
  RequestLook();
}

void TAuSlideShow::Rebuild() {
  // The scale of the last paint is handed over first so the slide is built at it.
  FSlides.Scale = FScale;
  FSlides.BuildImage();
  CountRebuild();
  update();
}

// The slide clock's interval comes from the slide show, clamped by StartTimer to at least 1 ms.
void TAuSlideShow::SyncSlideTimer() {
  if (Live() && FSlides.TimerEnabled())
    StartTimer(FSlideTimer, FSlides.TimerInterval());
  else
    FSlideTimer.Stop();
}

void TAuSlideShow::AfterChange() {
  // The fade clock is resynced in case the navigation left the fader moving.
  RestartFadeClock();
  update();
}

void TAuSlideShow::DoFirst() {
  FSlides.DoFirst();
  AfterChange();
}
void TAuSlideShow::DoLast() {
  FSlides.DoLast();
  AfterChange();
}
void TAuSlideShow::DoPrior() {
  FSlides.DoPrior();
  AfterChange();
}
// This is also the slide clock's tick, so each interval advances one slide.
void TAuSlideShow::DoNext() {
  FSlides.DoNext();
  AfterChange();
}
void TAuSlideShow::DoStop() {
  FSlides.DoStop();
  SyncSlideTimer();
}
void TAuSlideShow::DoPlay() {
  FSlides.DoPlay();
  SyncSlideTimer();
}

void TAuSlideShow::ShowCaption(const QString& text) {
  // Held on the slide show's frame, not in the record; the look is rebuilt at once.
  FSlides.Frame.Caption = text;
  Rebuild();
}

void TAuSlideShow::ChangePicture(const TPicture& picture) {
  FSlides.Picture = picture;
  // Decoded once here, so later rebuilds reuse the image.
  FSlides.DecodedSlide = DecodePicture(picture);
  Rebuild();
}

bool TAuSlideShow::LoadPictureFile(const QString& fileName) {
  TPicture picture;
  // The leading :: reaches the free function that the member of the same name hides. A failed load
  // leaves the shown picture unchanged.
  if (!::LoadPictureFile(fileName, picture)) return false;
  ChangePicture(picture);
  return true;
}

void TAuSlideShow::ApplyPendingSwap() {
  // Nothing is counted or repainted when nothing is pending.
  if (!FSlides.Fader.Swap.Pending()) return;
  FSlides.ApplyPendingSwap();
  CountRebuild();
  update();
}

void TAuSlideShow::SettleForSnapshot() {
  TFadePngControl::SettleForSnapshot();
  const auto* s = PayloadOf<TSlideShowPayload>(AuObject);
  // At rest a playing slide show shows its first slide; a stopped one shows none.
  if (Live() && s && s->Play && !FSlides.FileList.isEmpty() && FSlides.Index != 0) {
    const bool fade = FSlides.Fader.Fade();
    FSlides.Fader.SetFade(false);
    FSlides.Index = -1;
    FSlides.SetIndex(0);
    FSlides.Fader.SetFade(fade);
  }
  FSlideTimer.Stop();
}

// ---- effect label and text ----

TFadeTextControl::TFadeTextControl(TAuObject& object, QWidget* parent, const TControlContext& context,
                                   std::unique_ptr<TAAControl> text)
    : TFadingControl(object, parent, context),
      FText(std::move(text)),
      FAnimTimer(this, [](QObject* o) { static_cast<TFadeTextControl*>(o)->AnimTick(); }) {
  // Any change of the effect text repaints the control.
  FText->OnChanged = [this] { update(); };
  FFader.OnApply = [this](int percent) {
    // An unchanged percentage skips the write; the value is clamped to 0..100 before it is
    // narrowed to a byte.
    if (FText->FontEffect().Alpha == percent) return;
    FText->ChangeFontEffect([percent](TAAEffect& e) { e.Alpha = static_cast<uint8_t>(std::clamp(percent, 0, 100)); });
    NoteAlphaWrite();
  };
  BindFader(FFader);
}

void TFadeTextControl::Loaded(const TFadeParam& fade, const TTextAnimParams& anim, bool autoSize) {
  FLoaded = true;
  ApplyFadeParam(FFader, fade);
  // A fresh animation, so applying the record again starts it over. It is prepared after
  // ApplyFadeParam, so it sees the fader's new alpha.
  FAnim = TTextAnimation();
  FAnim.Params = anim;
  // Captures the resting values and, live, puts the entrance's property at its start.
  FAnim.Prepare(*FText, FFader.Alpha(), Live());
  SyncAutoSize(autoSize);
  CountRebuild();
  SyncAnimTimer();
  RestartFadeClock();
  update();
}

// Only with auto size on. The record's width and height follow the rendered size too, and nothing
// moves when it already matches.
void TFadeTextControl::SyncAutoSize(bool autoSize) {
  if (!autoSize || !AuObject) return;
  // Rendering applies the auto size; the control and its record follow it.
  FText->Picture();
  const QSize s = FText->Size();
  if (s == size()) return;
  AuObject->Width = s.width();
  AuObject->Height = s.height();
  resize(s);
}

void TFadeTextControl::SizeChanged() {
  if (!FLoaded) {
    ApplyPayload();
    return;
  }
  // After loading, a size change goes to the effect text, which renders again itself.
  FText->SetSize(size());
  CountRebuild();
  update();
}

void TFadeTextControl::Rebuild() {
  // The effect text re-renders by itself after every change; only the picture on screen is due.
  update();
}

void TFadeTextControl::SyncAnimTimer() {
  const TTextAnimParams& a = FAnim.Params;
  // The same repeat rule as the shape: with a positive AnimRepeatCount, Waiting past the last
  // count stops the clock.
  const bool over =
      a.AnimRepeatCount > 0 && FAnim.AnimState == TTextAnimation::Waiting && FAnim.AnimCount > a.AnimRepeatCount;
  if (Live() && a.AnimActive && !over)
    StartTimer(FAnimTimer, FAnim.Interval());
  else
    FAnimTimer.Stop();
}

void TFadeTextControl::AnimTick() {
  // The tick moves one property of the text, whose OnChanged repaints the control.
  FAnim.Tick(*FText, Live());
  SyncAnimTimer();
}

void TFadeTextControl::SetAnimState(int state) {
  FAnim.SetAnimState(state);
  SyncAnimTimer();
}

void TFadeTextControl::SettleForSnapshot() {
  if (Live() && FAnim.Params.AnimActive) {
    // Every animated property back at its resting value, the entrance over.
    for (auto [style, value] : {std::pair{FAnim.Params.AnimOutStyle, FAnim.AnimOutOrgValue},
                                std::pair{FAnim.Params.AnimInStyle, FAnim.AnimInOrgValue}})
      if (style >= tasFontSize && style <= tasAlpha) FText->SetAnimValue(style, LimitAnimValue(style, value));
    FAnim.SetAnimState(TTextAnimation::Shown);
  }
  // The opacity last, as the "Alpha" style may have driven it past the fade.
  TFadingControl::SettleForSnapshot();
  FAnimTimer.Stop();
}

void TFadeTextControl::Paint(QPainter& p) {
  // Drawn at the scale it is shown at; the picture carries it and lands one to one.
  FText->SetDeviceScale(PaintDeviceScale(p));
  // Drawn at the origin with no scaling; the picture already carries the device scale.
  p.drawImage(0, 0, FText->Picture());
  if (Editing()) DrawDesignOutline(p, rect());
}

TAuLabel::TAuLabel(TAuObject& object, QWidget* parent, const TControlContext& context)
    : TFadeTextControl(object, parent, context, std::make_unique<TAALabel>()) {}

const TFadeParam& TAuLabel::FadeParam() const {
  const auto* l = PayloadOf<TFadeLabelPayload>(AuObject);
  return l ? l->FadeParam : NoFadeParam();
}

void TAuLabel::ApplyPayload() {
  const auto* l = PayloadOf<TFadeLabelPayload>(AuObject);
  if (!l) return;
  TAALabel& t = Label();
  // Every setting goes in between BeginUpdate and EndUpdate. Loaded runs last, so the animation
  // captures its resting values from the finished text.
  t.BeginUpdate();
  t.SetFont(l->Font);
  t.SetCaption(l->Caption);
  t.SetQuality(TFadeLabelPayload::Quality);
  t.SetAlignment(l->Alignment);
  t.SetLayout(l->Layout);
  t.SetTransparent(l->Transparent);
  t.SetBorder(l->Border);
  t.SetAlign(AuObject->Align);
  t.SetAutoSize(l->AutoSize);
  t.SetSize(size());
  t.SetFontEffect(l->FontEffect);
  t.EndUpdate();
  Loaded(l->FadeParam, *l, l->AutoSize);
}

void TAuLabel::ShowCaption(const QString& text) {
  auto* l = MutablePayloadOf<TFadeLabelPayload>(AuObject);
  if (!l) return;
  // The caption goes into both the record and the text, and with auto size the control and record
  // follow the new size.
  l->Caption = text;
  Label().SetCaption(text);
  SyncAutoSize(l->AutoSize);
}

void TAuLabel::ApplyPendingSwap() {
  // As for balloons and notes, only a pending caption is applied and a recorded file load is
  // dropped.
  TFadeSwap& swap = FFader.Swap;
  const bool show = swap.ShowText;
  const QString text = swap.ShowTextString;
  swap.ShowText = false;
  swap.ShowTextString.clear();
  swap.LoadFile = false;
  swap.LoadFileName.clear();
  if (show) ShowCaption(text);
}

TAuText::TAuText(TAuObject& object, QWidget* parent, const TControlContext& context)
    : TFadeTextControl(object, parent, context, std::make_unique<TAAText>()) {}

const TFadeParam& TAuText::FadeParam() const {
  const auto* t = PayloadOf<TFadeTextPayload>(AuObject);
  return t ? t->FadeParam : NoFadeParam();
}

void TAuText::ApplyPayload() {
  const auto* p = PayloadOf<TFadeTextPayload>(AuObject);
  if (!p) return;
  TAAText& t = Lines();
  t.BeginUpdate();
  t.SetFont(p->Font);
  // The record keeps all lines in one string; SplitLines breaks it at every kind of line break.
  t.SetLines(SplitLines(p->Lines));
  t.SetWordWrap(TFadeTextPayload::WordWrap);
  t.SetRowPitch(p->RowPitch);
  t.SetQuality(TFadeTextPayload::Quality);
  t.SetAlignment(p->Alignment);
  t.SetTransparent(p->Transparent);
  t.SetBackColor(p->Color);
  t.SetBorder(p->Border);
  t.SetAlign(AuObject->Align);
  t.SetAutoSize(p->AutoSize);
  t.SetSize(size());
  t.SetFontEffect(p->FontEffect);
  t.EndUpdate();
  Loaded(p->FadeParam, *p, p->AutoSize);
}

void TAuText::ShowCaption(const QString& text) {
  auto* p = MutablePayloadOf<TFadeTextPayload>(AuObject);
  if (!p) return;
  // The text is the whole set of lines, stored as given and split as on load.
  p->Lines = text;
  Lines().SetLines(SplitLines(text));
  SyncAutoSize(p->AutoSize);
}

void TAuText::ApplyPendingSwap() {
  TFadeSwap& swap = FFader.Swap;
  const bool show = swap.ShowText;
  const QString text = swap.ShowTextString;
  swap.ShowText = false;
  swap.ShowTextString.clear();
  swap.LoadFile = false;
  swap.LoadFileName.clear();
  if (show) ShowCaption(text);
}

// ---- creators ----

TAuControl* CreateFadeButtonControl(TAuObject& object, QWidget* parent, const TControlContext& context) {
  // Each creator returns a new control of its kind; its constructor wires the fader callbacks.
  return new TAuFadeButton(object, parent, context);
}
TAuControl* CreateLabelControl(TAuObject& object, QWidget* parent, const TControlContext& context) {
  return new TAuLabel(object, parent, context);
}
TAuControl* CreateTextControl(TAuObject& object, QWidget* parent, const TControlContext& context) {
  return new TAuText(object, parent, context);
}
TAuControl* CreateShapeControl(TAuObject& object, QWidget* parent, const TControlContext& context) {
  return new TAuShape(object, parent, context);
}
TAuControl* CreateBalloonControl(TAuObject& object, QWidget* parent, const TControlContext& context) {
  return new TAuBalloon(object, parent, context);
}
TAuControl* CreateNoteControl(TAuObject& object, QWidget* parent, const TControlContext& context) {
  return new TAuNote(object, parent, context);
}
TAuControl* CreateSlideShowControl(TAuObject& object, QWidget* parent, const TControlContext& context) {
  return new TAuSlideShow(object, parent, context);
}
