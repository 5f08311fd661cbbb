#include "common/ui/kit_facade.h"

#include <QEvent>
#include <QFontInfo>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <utility>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <string>

#include "runtime/ui/controls.h"
#include "runtime/ui/make_control.h"
#include "skin/skin.h"

namespace common {

namespace {

QPixmap pixmapFrom(const std::string& bytes) {
    QPixmap pm;
    if (!bytes.empty()) pm.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
    return pm;
}

QRect toQRect(ItemRect r) { return {r.x, r.y, r.w, r.h}; }

skin::RectF toRectF(ItemRect r) { return {float(r.x), float(r.y), float(r.w), float(r.h)}; }

// The kit's ARGB of a 0xRRGGBB colour, made as the kit makes every colour.
std::uint32_t kitColour(const KitColour& c) { return skin::argb(skin::swapRedBlue(c.rgb), c.alpha); }

skin::CheckCaptionStyle captionStyle(std::uint32_t colour, int alignment) {
    skin::CheckCaptionStyle s;
    s.textColour = colour;
    s.alignment = alignment;
    return s;
}

// The font the text asks for: nothing given (the default font) for face "", size 12 and not bold.
struct FontArgs {
    std::optional<std::string> face;
    std::optional<float> size;
    std::optional<int> style;
};
FontArgs fontArgs(const KitText& t) {
    if (t.fontFace.empty() && t.fontSize == 12 && !t.bold) return {};
    FontArgs f;
    if (!t.fontFace.empty()) f.face = t.fontFace;
    f.size = static_cast<float>(t.fontSize > 0 ? t.fontSize : 12);
    f.style = t.bold ? 1 : 0;
    return f;
}

// The caption's colour and font and the visibility, which the three button kinds take alike.
template <class Options>
Options buttonOptions(std::uint32_t colour, const FontArgs& font, int show) {
    Options o;
    o.textColour = colour, o.fontFace = font.face, o.fontSize = font.size, o.fontStyle = font.style;
    o.visible = show;
    return o;
}

bool usablePicture(const std::string& bytes) {
    return !bytes.empty() && !QImage::fromData(QByteArray::fromStdString(bytes)).isNull();
}

// A skin picture that is missing or unreadable is replaced by the skin's gradient: the program
// ships no pictures of its own, and without one every window would be one flat colour, where the
// tiles' light text meant for a dark picture would vanish. The gradient runs down its 600 rows
// and is the same across, so it is made wider than the window by the band the kit fades a
// picture's right edge over: a window wider than a fixed picture would show that faded edge and
// the flat colour past it as a band down its right side. Its foot fades into the window's colour
// as a skin picture's does. Its light foot is for the foot of a window, where the main window's
// status captions stand on it in dark ink; a picture stretched over its window keeps it there. One
// drawn at its own size showed it as a light stripe across the middle of a taller window, under
// captions drawn light for the dark part: for such a window the gradient is as tall as the window
// and stays dark down to its foot.
constexpr int kFallbackWidth = 800, kFallbackHeight = 600;

QSize fallbackSizeFor(const QSize& window, bool stretched) {
    return QSize(std::max(window.width() + skin::fadeBand(kFallbackWidth), kFallbackWidth),
                 stretched ? kFallbackHeight : std::max(window.height(), kFallbackHeight));
}

// The gradient as an image, made again only when a window needs another width, so opening a
// window neither draws it nor encodes and decodes it.
const QImage& fallbackImage(const QSize& size) {
    static QImage made;
    if (made.size() != size) {
        made = QImage(size, QImage::Format_RGB32);
        QPainter painter(&made);
        if (size.height() <= kFallbackHeight) {
            skin::drawFallbackBackground(painter, made.rect());
        } else {
            QLinearGradient dark(0, 0, 0, size.height());
            dark.setColorAt(0, QColor(28, 58, 96));
            dark.setColorAt(1, QColor(12, 28, 52));
            painter.fillRect(made.rect(), dark);
        }
    }
    return made;
}

// The gradient as the bytes of a PNG file, for the ways that hand a picture on as bytes.
std::string fallbackPicture(const QSize& size) {
    return skin::pngBytes(fallbackImage(size)).toStdString();
}

}  // namespace

KitSurface::KitSurface(QWidget* window) : QObject(window), window_(window) {
    skin::kitStartUp();  // once, for the first surface: the main window's
    background_ = rt::makeControl<QLabel>(window, "kitBackground");
    background_->setScaledContents(true);
    background_->lower();
    background_->setGeometry(0, 0, window->width(), window->height());
    // The surface is attached to a window that may already be on screen, where a
    // new child stays hidden until shown.
    background_->show();
    window->installEventFilter(this);
}

KitSurface::~KitSurface() {
    if (window_) window_->removeEventFilter(this);
    // The window object may outlive this surface for a moment; it must not call back into it.
    if (adaptor_) {
        adaptor_->setOnAttached(nullptr);
        if (skin::SkinWindow* w = adaptor_->window()) {
            w->callbacks.click = nullptr;
            w->callbacks.resize = nullptr;
        }
    }
}

void KitSurface::attach(const std::string& backgroundBytes, int captionMask) {
    attach(backgroundBytes, KitAttachOptions{.captionMask = captionMask});
}

void KitSurface::attach(const std::string& backgroundBytes, const KitAttachOptions& options) {
    if (adaptor_) {
        paint(backgroundBytes);
        return;
    }
    skin::AttachOptions a;
    if (options.colour) {
        a.colour = skin::swapRedBlue(*options.colour);  // 0xRRGGBB to the kit's 0x00BBGGRR
    }
    a.captionMask = options.captionMask;
    a.layerAlpha = options.layerAlpha;
    a.stretchBackground = options.stretchBackground;
    a.cornerValue = options.cornerValue;
    a.animateItems = options.animateItems;
    a.sizingDisabled = options.sizingDisabled;
    a.dragDisabled = options.dragDisabled;
    a.edgeGradient = options.edgeGradient;
    // The kit draws the whole window now, background included.
    background_->hide();
    // The skin picture decoded once, or the gradient in its place.
    skin::ImageClass picture;
    stretched_ = options.stretchBackground != 0;
    fallback_ = backgroundBytes.empty() || !picture.loadFromMemory(backgroundBytes);
    if (fallback_) picture.loadFromImage(fallbackImage(fallbackSizeFor(window_->size(), stretched_)));
    picture_ = picture.image();
    // A form skinned now is drawn whole as it is; one skinned before, or controls made after, need
    // it drawn again.
    const bool skinnedBefore = skin::skinWindowOf(window_) != nullptr;
    adaptor_ = new skin::FormAdaptor(window_, a, std::move(picture));
    adaptor_->setOnAttached([this] { wireKit(); });
    if (wireKit() || skinnedBefore)
        if (skin::SkinWindow* w = adaptor_->window()) w->paint({}, w->themeColour);
    fitCaptionColours();
}

namespace {
// Marks a caption whose colour the kit chose, so a later fit may change it again.
constexpr const char* kKitCaptionColour = "kitCaptionColour";
}  // namespace

// The window's labels, check boxes and radio buttons that stand right on the kit's picture take a
// colour that reads on it: white over a dark part, black over a light one. One given a colour of
// its own (a palette or a style sheet) keeps it, and so does one on a panel, list or tab page that
// paints its own face.
void KitSurface::fitCaptionColours() {
    skin::SkinWindow* w = adaptor_ ? adaptor_->window() : nullptr;
    if (!w || !window_) return;
    for (QWidget* c : window_->findChildren<QWidget*>()) {
        if (c->window() != window_ ||
            !(qobject_cast<QLabel*>(c) || qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)))
            continue;
        if (!c->property(kKitCaptionColour).isValid() && (c->testAttribute(Qt::WA_SetPalette) || !c->styleSheet().isEmpty()))
            continue;
        bool onPicture = true;
        for (QWidget* p = c->parentWidget(); p && p != window_ && onPicture; p = p->parentWidget())
            onPicture = !p->autoFillBackground() && !qobject_cast<QTabWidget*>(p) && !qobject_cast<QAbstractScrollArea*>(p) &&
                        !p->testAttribute(Qt::WA_SetPalette) && p->styleSheet().isEmpty();
        if (!onPicture) continue;
        const QPoint at = c->mapTo(window_, QPoint(0, 0));
        const bool dark = skin::windowBackgroundIsDark(
            w->windowIndex, {float(at.x()), float(at.y()), float(c->width()), float(c->height())});
        QPalette palette = c->palette();
        palette.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
        c->setPalette(palette);
        c->setProperty(kKitCaptionColour, true);
    }
    // The kit's own check boxes and round items whose caption was left in the default black do the
    // same; the window is drawn again when one changed, since they were drawn in the old colour.
    bool recoloured = false;
    for (auto& [id, item] : items_) {
        if ((item.kind != KitKind::CheckBox && item.kind != KitKind::Round) || (item.text.colour.rgb & 0xFFFFFFu) != 0)
            continue;
        auto* check = dynamic_cast<skin::CheckKindModel*>(item.control.get());
        if (!check || !check->isAdded()) continue;
        const ItemRect& r = item.rect;
        const bool dark = skin::windowBackgroundIsDark(w->windowIndex, {float(r.x), float(r.y), float(r.w), float(r.h)});
        const std::uint32_t fitted = skin::autoTextColourFor(check->style.textColour, dark);
        if (fitted == check->style.textColour) continue;
        check->style.textColour = fitted;
        recoloured = true;
    }
    if (recoloured) w->paint({}, w->themeColour);
}

bool KitSurface::attached() const { return adaptor_ && adaptor_->attached(); }

bool KitSurface::fading() const { return adaptor_ && adaptor_->window() && adaptor_->window()->fadeRunning(); }

bool KitSurface::wireKit() {
    skin::SkinWindow* w = adaptor_ ? adaptor_->window() : nullptr;
    if (!w) return false;
    w->callbacks.click = [this](skin::FormHandle, int kitId, skin::SkinItem*, int kind) { kitClicked(kitId, kind); };
    w->callbacks.resize = [this](skin::FormHandle, int width, int height) {
        if (resize_) resize_(width, height);
    };
    // Caption buttons are known here by their flag; the kit makes them anew with each window object.
    for (const auto& b : w->captionButtons)
        if (!captionButtonId(b->flag())) add(nullptr, KitKind::CaptionButton, b->flag());
    // In creation order, so the items stack as they were made.
    bool made = false;
    for (auto& [id, item] : items_)
        if (isKitItem(item) && !(item.control && item.control->isAdded())) {
            makeControl(item);
            made = true;
        }
    return made;
}

bool KitSurface::isKitItem(const Item& item) { return !item.widget && item.kind != KitKind::CaptionButton; }

bool KitSurface::checkedOf(const Item& item) {
    // The kit's object keeps its state also after it left a window object that is gone.
    if (auto* c = dynamic_cast<skin::CheckBoxItem*>(item.control.get())) return c->checked();
    if (auto* r = dynamic_cast<skin::RoundItem*>(item.control.get())) return r->checked() != 0;
    return item.checked;
}

void KitSurface::makeControl(Item& item) {
    item.checked = checkedOf(item);
    const ItemRect r = item.rect;
    const KitText& t = item.text;
    const FontArgs font = fontArgs(t);
    const std::uint32_t colour = kitColour(t.colour);
    const int show = item.visible ? 1 : 0;
    std::shared_ptr<skin::SkinItem> made;
    switch (item.kind) {
    case KitKind::TextButton: {
        auto o = buttonOptions<skin::TextButtonOptions>(colour, font, show);
        o.alignment = t.alignment;
        auto c = std::make_shared<skin::TextButtonItem>();
        c->create(window_, item.caption, r.x, r.y, r.w, r.h, o);
        // A caption left in the default black follows the picture under it, so it reads on a
        // dark skin as on a light one.
        if ((t.colour.rgb & 0xFFFFFFu) == 0) c->autoTextColour(1);
        made = c;
        break;
    }
    case KitKind::ImageButton: {
        auto o = buttonOptions<skin::ImageButtonOptions>(colour, font, show);
        o.imageBytes = QByteArray::fromStdString(item.imageBytes), o.verticalLayout = item.imageAbove ? 1 : 0;
        o.alignment = t.alignment;
        auto c = std::make_shared<skin::ImageButtonItem>();
        c->create(window_, item.caption, r.x, r.y, r.w, r.h, o);
        made = c;
        break;
    }
    case KitKind::StyledButton: {
        // The styled button always centres its caption.
        const auto o = buttonOptions<skin::StyledButtonOptions>(colour, font, show);
        auto c = std::make_shared<skin::StyledButtonItem>();
        c->create(window_, item.caption, r.x, r.y, r.w, r.h, o);
        made = c;
        break;
    }
    case KitKind::CheckBox: {
        auto c = std::make_shared<skin::CheckBoxItem>();
        c->create(window_, item.caption, r.x, r.y, r.w, r.h, item.checked ? 1 : 0,
                  captionStyle(colour, t.alignment), {font.face, font.size, font.style}, show);
        made = c;
        break;
    }
    case KitKind::Round: {
        auto c = std::make_shared<skin::RoundItem>();
        c->create(window_, item.caption, r.x, r.y, r.w, r.h, item.checked ? 1 : 0, std::nullopt,
                  captionStyle(colour, t.alignment), {font.face, font.size, font.style}, show);
        made = c;
        break;
    }
    case KitKind::Picture: {
        auto c = std::make_shared<skin::PictureItem>();
        c->create(window_, toRectF(r), QByteArray::fromStdString(item.imageBytes), 0, 0, show);
        made = c;
        break;
    }
    default:
        return;
    }
    made->tag(item.name);
    made->fields.text = item.tip;
    if (item.disabled) made->disabled(1);
    // The old object leaves no timer or font behind: it was taken off the old window object.
    item.control = made;
}

void KitSurface::kitClicked(int kitId, int kind) {
    skin::SkinWindow* w = adaptor_ ? adaptor_->window() : nullptr;
    if (!w || !click_) return;
    int id = 0;
    if (kind == skin::KindCaptionButton) {
        id = captionButtonId(w->captionButtonFlag(kitId));
    } else {
        for (const auto& [facadeId, item] : items_)
            if (item.control && item.control->isAdded() && item.control->id() == kitId) id = facadeId;
    }
    if (id == 0) return;  // the caption icon, which the window itself answers
    click_(id, 0, items_.at(id).kind);
}

int KitSurface::kitIndexOf(int id) const {
    skin::SkinWindow* w = adaptor_ ? adaptor_->window() : nullptr;
    auto it = items_.find(id);
    if (!w || it == items_.end()) return 0;
    if (it->second.kind == KitKind::CaptionButton && !it->second.widget)
        return skin::findItemIndex(w->windowIndex, w->captionButtonId(it->second.captionFlag));
    if (it->second.control && it->second.control->isAdded()) return w->itemIndexOf(it->second.control.get());
    return 0;
}

skin::SkinItem* KitSurface::kitItem(int id) const {
    auto it = items_.find(id);
    if (it == items_.end() || !it->second.control || !it->second.control->isAdded()) return nullptr;
    return it->second.control.get();
}

std::vector<int> KitSurface::itemIds() const {
    std::vector<int> ids;
    for (const auto& [id, item] : items_) ids.push_back(id);
    return ids;
}

int KitSurface::itemAt(int x, int y) const {
    skin::SkinWindow* w = adaptor_ ? adaptor_->window() : nullptr;
    if (!w) return 0;
    const int index = skin::itemAtPoint(w->windowIndex, x, y);
    const skin::SkinItemRecord* r = w->item(index);
    if (!r) return 0;
    if (r->kind == skin::KindCaptionButton) return captionButtonId(w->captionButtonFlag(r->id));
    for (const auto& [id, item] : items_)
        if (item.control.get() == r->control) return id;
    return 0;
}

std::optional<KitSurface::CaptionFit> KitSurface::captionFit(int id) const {
    skin::SkinItem* c = kitItem(id);
    if (!c) return std::nullopt;
    const skin::RectF bounds = c->bounds();
    skin::RectF room;
    QFont font;
    QString text;
    skin::StringFormatCodes codes;
    std::uint32_t colour = 0;
    bool textOnly = false;
    if (auto* k = dynamic_cast<skin::TextButtonItem*>(c)) {
        room = skin::textButtonTextRect(bounds);
        font = k->kindFields.font.font();
        text = QString::fromStdString(skin::textButtonLines(k->kindFields.caption));
        codes = {k->kindFields.alignment, k->kindFields.trimming, k->kindFields.hotkeyPrefix, k->kindFields.formatFlags};
        colour = k->kindFields.textColour;
        textOnly = true;
    } else if (auto* k = dynamic_cast<skin::ImageButtonItem*>(c)) {
        const skin::ImageButtonFields& f = k->kindFields;
        room = skin::imageButtonLayout(bounds, !f.image.isNull(), f.verticalLayout != 0, f.imageWidth, f.imageHeight, false).text;
        font = f.font.font();
        text = QString::fromStdString(f.caption);
        codes = {f.alignment, f.trimming, f.hotkeyPrefix, f.formatFlags};
        colour = f.textColour;
    } else if (auto* k = dynamic_cast<skin::StyledButtonItem*>(c)) {
        room = bounds;
        font = k->kindFields.font.font();
        text = QString::fromStdString(k->kindFields.caption);
        codes = {4, 0, 1, skin::kFormatNoWrap};
        colour = k->kindFields.textColour;
    } else if (auto* k = dynamic_cast<skin::CheckBoxItem*>(c)) {
        room = skin::checkBoxGeometry(bounds, k->style.alignment).caption;
        font = k->font();
        text = QString::fromStdString(k->captionText);
        codes = {k->style.alignment, k->style.trimming, k->style.hotkeyPrefix, k->style.formatFlags};
        colour = k->style.textColour;
    } else if (auto* k = dynamic_cast<skin::RoundItem*>(c)) {
        room = skin::roundGeometry(bounds, k->style.alignment).caption;
        font = k->font();
        text = QString::fromStdString(k->captionText);
        codes = {k->style.alignment, k->style.trimming, k->style.hotkeyPrefix, k->style.formatFlags};
        colour = k->style.textColour;
    } else {
        return std::nullopt;
    }
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&scratch);
    // Measured unbounded: the size the whole caption needs, set against the room it is drawn in.
    const QRectF need = skin::measureText(g, text, font, skin::stringFormat(codes), QRectF(0, 0, 0, 0));
    CaptionFit fit;
    fit.text = text.toStdString();
    fit.room = {skin::truncToInt(room.left), skin::truncToInt(room.top), skin::truncToInt(room.width),
                skin::truncToInt(room.height)};
    fit.colour = colour & 0xFFFFFFu;
    fit.alignment = codes.alignment;
    fit.textOnly = textOnly;
    fit.roomWidth = room.width;
    fit.roomHeight = room.height;
    fit.needWidth = need.width();
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    fit.needHeight = std::min(need.height(), static_cast<double>(lines * QFontInfo(font).pixelSize()));
    return fit;
}

std::vector<KitSurface::TabCaption> KitSurface::tabCaptions(int id) const {
    std::vector<TabCaption> out;
    const TabPages* t = tabPages(id);
    if (!t || !t->kit || !attached()) return out;
    const skin::TabStripModel& m = t->kit->model;
    if (!m.horizontal()) return out;
    const skin::RectF& strip = m.stripRect;
    const auto onWindow = [&](const skin::RectF& r) {
        return ItemRect{skin::truncToInt(double(r.left) - m.stripOffset + strip.left), skin::truncToInt(double(r.top) + strip.top),
                        skin::truncToInt(r.width), skin::truncToInt(r.height)};
    };
    for (int tab = 1; tab <= m.tabCount() && tab <= static_cast<int>(m.tabRects.size()); ++tab) {
        TabCaption c;
        c.text = m.tabs[static_cast<std::size_t>(tab - 1)].caption;
        c.header = onWindow(m.tabRects[static_cast<std::size_t>(tab - 1)]);
        if (c.header.x < strip.left || c.header.x + c.header.w > strip.left + strip.width) continue;
        c.box = onWindow(m.captionTextRect(tab, 0));
        c.alignment = m.alignment;
        if (tab <= static_cast<int>(m.captionWidths.size())) c.needWidth = m.captionWidths[static_cast<std::size_t>(tab - 1)];
        out.push_back(c);
    }
    return out;
}

int KitSurface::findItem(const std::string& name) const {
    for (const auto& [id, item] : items_)
        if (!name.empty() && item.name == name) return id;
    return 0;
}

void KitSurface::paint(const std::string& backgroundBytes) {
    fallback_ = !usablePicture(backgroundBytes);
    const std::string picture = fallback_ ? fallbackPicture(fallbackSizeFor(window_->size(), stretched_)) : backgroundBytes;
    picture_ = QImage::fromData(QByteArray::fromStdString(picture));
    if (adaptor_) {
        // A new skin picture: its colour sampled from it, faded in.
        adaptor_->setPicture(QByteArray::fromStdString(picture), true);
        fitCaptionColours();
        return;
    }
    background_->setPixmap(pixmapFrom(picture));
}

int KitSurface::add(QWidget* w, KitKind kind, int captionFlag) {
    const int id = nextId_++;
    Item& item = items_[id];
    item.widget = w;
    item.kind = kind;
    item.captionFlag = captionFlag;
    return id;
}

int KitSurface::addKitItem(KitKind kind, const std::string& name, const std::string& caption, ItemRect r,
                           const KitText& text) {
    const int id = add(nullptr, kind);
    Item& item = items_[id];
    item.name = name;
    item.caption = caption;
    item.rect = r;
    item.text = text;
    return id;
}

void KitSurface::makeNow(int id) {
    if (attached()) makeControl(items_[id]);
}

int KitSurface::createImageButton(const std::string& name, const std::string& caption, ItemRect r,
                                  const std::string& imageBytes, bool imageAbove, const KitText& text) {
    const int id = addKitItem(KitKind::ImageButton, name, caption, r, text);
    items_[id].imageBytes = imageBytes;
    items_[id].imageAbove = imageAbove;
    makeNow(id);
    return id;
}

int KitSurface::createTextButton(const std::string& name, const std::string& caption, ItemRect r,
                                 const KitText& text) {
    const int id = addKitItem(KitKind::TextButton, name, caption, r, text);
    makeNow(id);
    return id;
}

int KitSurface::createStyledButton(const std::string& name, const std::string& caption, ItemRect r,
                                   const KitText& text) {
    const int id = addKitItem(KitKind::StyledButton, name, caption, r, text);
    makeNow(id);
    return id;
}

int KitSurface::createPicture(const std::string& name, ItemRect r, const std::string& imageBytes) {
    const int id = addKitItem(KitKind::Picture, name, "", r, {});
    items_[id].imageBytes = imageBytes;
    makeNow(id);
    return id;
}

int KitSurface::createCheckBox(const std::string& name, const std::string& caption, ItemRect r, bool checked,
                               const KitText& text) {
    const int id = addKitItem(KitKind::CheckBox, name, caption, r, text);
    items_[id].checked = checked;
    makeNow(id);
    return id;
}

int KitSurface::createRoundItem(const std::string& name, const std::string& caption, ItemRect r, bool checked,
                                const KitText& text) {
    const int id = addKitItem(KitKind::Round, name, caption, r, text);
    items_[id].checked = checked;
    makeNow(id);
    return id;
}

int KitSurface::createTabControl(const std::string& name, ItemRect r) {
    if (attached()) {
        auto kitTabs = std::make_shared<skin::TabControlItem>();
        kitTabs->create(window_, r.x, r.y, r.w, r.h);
        kitTabs->tag(name);
        const int id = add(nullptr, KitKind::Tab);
        tabs_[id] = TabPages{};
        tabs_[id].kit = kitTabs;
        // The item's control too, so disabling, hiding, moving and raising reach the kit's control.
        Item& item = items_[id];
        item.name = name, item.rect = r, item.control = kitTabs;
        return id;
    }
    auto* tabs = rt::makeControl<rt::TabControl>(window_, name.c_str(), toQRect(r));
    // The pages stay empty: the controls they show are the window's own, standing over them.
    tabs->lower();
    background_->lower();
    tabs->show();
    const int id = add(tabs, KitKind::Tab);
    tabs_[id] = TabPages{};
    connect(tabs, &QTabWidget::currentChanged, this, [this, id](int index) { selectTab(id, index); });
    return id;
}

KitSurface::TabPages* KitSurface::tabPages(int id) {
    auto it = tabs_.find(id);
    return it == tabs_.end() ? nullptr : &it->second;
}

const KitSurface::TabPages* KitSurface::tabPages(int id) const {
    auto it = tabs_.find(id);
    return it == tabs_.end() ? nullptr : &it->second;
}

int KitSurface::addTab(int id, const std::string& caption) {
    TabPages* t = tabPages(id);
    if (t && t->kit) return t->kit->addTab(caption) != 0 ? t->kit->tabCount() : 0;
    auto* tabs = qobject_cast<rt::TabControl*>(widget(id));
    if (!t || !tabs) return 0;
    t->pages.emplace_back();
    // The first tab becomes current by itself; a later one is made current here.
    const int index = tabs->addPage(caption);
    if (tabs->currentIndex() != index) tabs->setCurrentIndex(index);
    return index + 1;
}

int KitSurface::currentTab(int id) const {
    if (const TabPages* t = tabPages(id); t && t->kit) return t->kit->currentTab();
    auto* tabs = qobject_cast<rt::TabControl*>(widget(id));
    if (!tabPages(id) || !tabs) return 0;
    return tabs->count() == 0 ? 1 : tabs->currentIndex() + 1;
}

void KitSurface::setCurrentTab(int id, int n) {
    if (TabPages* t = tabPages(id); t && t->kit) {
        t->kit->currentTab(n);
        return;
    }
    auto* tabs = qobject_cast<rt::TabControl*>(widget(id));
    if (!tabPages(id) || !tabs || n < 1 || n > tabs->count()) return;
    tabs->setCurrentIndex(n - 1);
}

int KitSurface::tabCount(int id) const {
    if (const TabPages* t = tabPages(id); t && t->kit) return t->kit->tabCount();
    auto* tabs = qobject_cast<rt::TabControl*>(widget(id));
    return tabPages(id) && tabs ? tabs->count() : 0;
}

void KitSurface::setTabChangedCallback(int id, TabChangedCallback cb) {
    TabPages* t = tabPages(id);
    if (!t) return;
    if (t->kit) t->kit->setChangedCallback(cb);
    t->changed = std::move(cb);
}

void KitSurface::attachToTab(int id, int tab, int controlId) {
    if (TabPages* t = tabPages(id); t && t->kit) {
        if (controlId == id) return;
        // A kit item is attached by its id on the window, any other item by its widget.
        if (const int index = kitIndexOf(controlId)) {
            t->kit->attachControl(tab, adaptor_->window()->item(index)->id);
        } else if (QWidget* w = widget(controlId)) {
            t->kit->attachWindow(tab, w);
        }
        return;
    }
    if (QWidget* w = widget(controlId); w && controlId != id) attachWidgetToTab(id, tab, w);
    const TabPages* t = tabPages(id);
    auto it = items_.find(controlId);
    if (!t || it == items_.end() || !isKitItem(it->second) || tab < 1 || tab > static_cast<int>(t->pages.size())) return;
    tabItems_[id].emplace_back(tab, controlId);
    if (tab != currentTab(id)) setVisible(controlId, false);
}

void KitSurface::attachWidgetToTab(int id, int tab, QWidget* w) {
    TabPages* t = tabPages(id);
    if (t && t->kit) {
        if (w) t->kit->attachWindow(tab, w);
        return;
    }
    if (!t || !w || tab < 1 || tab > static_cast<int>(t->pages.size())) return;
    t->pages[tab - 1].emplace_back(w);
    if (tab != currentTab(id)) w->hide();
}

void KitSurface::selectTab(int id, int index) {
    TabPages* t = tabPages(id);
    if (!t || index < 0 || index >= static_cast<int>(t->pages.size())) return;
    for (int k = 0; k < static_cast<int>(t->pages.size()); ++k)
        if (k != index)
            for (const auto& w : t->pages[k])
                if (w) w->hide();
    for (const auto& w : t->pages[index])
        if (w) w->show();
    for (const auto& [tab, item] : tabItems_[id]) setVisible(item, tab == index + 1);
    if (t->changed) t->changed(index + 1);
}

namespace {

// The kinds with a caption of their own.
std::optional<std::string> kitCaption(skin::SkinItem* c, const std::optional<std::string>& text) {
    if (auto* k = dynamic_cast<skin::TextButtonItem*>(c)) return k->caption(text);
    if (auto* k = dynamic_cast<skin::ImageButtonItem*>(c)) return k->caption(text);
    if (auto* k = dynamic_cast<skin::StyledButtonItem*>(c)) return k->caption(text);
    if (auto* k = dynamic_cast<skin::CheckBoxItem*>(c)) return k->caption(text);
    if (auto* k = dynamic_cast<skin::RoundItem*>(c)) return k->caption(text);
    return std::nullopt;
}

}  // namespace

std::string KitSurface::caption(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? std::string() : it->second.caption;
}

void KitSurface::setCaption(int id, const std::string& text) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    it->second.caption = text;
    if (skin::SkinItem* c = kitItem(id)) kitCaption(c, text);
}

KitColour KitSurface::textColour(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? KitColour{} : it->second.text.colour;
}

void KitSurface::setTextColour(int id, KitColour colour) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    it->second.text.colour = colour;
    skin::SkinItem* c = kitItem(id);
    const std::uint32_t argb = kitColour(colour);
    bool changed = false;
    if (auto* k = dynamic_cast<skin::StyledButtonItem*>(c)) changed = std::exchange(k->kindFields.textColour, argb) != argb;
    else if (auto* k = dynamic_cast<skin::TextButtonItem*>(c)) changed = std::exchange(k->kindFields.textColour, argb) != argb;
    else if (auto* k = dynamic_cast<skin::ImageButtonItem*>(c)) changed = std::exchange(k->kindFields.textColour, argb) != argb;
    if (changed && c->visible() != 0) c->redraw();
}

std::optional<unsigned> KitSurface::captionBackdrop(int id) const {
    auto it = items_.find(id);
    if (it == items_.end() || picture_.isNull() || !window_) return std::nullopt;
    const ItemRect& r = it->second.rect;
    // The caption stands on the middle of the item: its middle third, the whole width.
    const double sx = stretched_ ? double(picture_.width()) / std::max(window_->width(), 1) : 1.0;
    const double sy = stretched_ ? double(picture_.height()) / std::max(window_->height(), 1) : 1.0;
    double red = 0, green = 0, blue = 0;
    int n = 0;
    for (int y = r.y + r.h / 3; y <= r.y + 2 * r.h / 3; ++y)
        for (int x = r.x; x < r.x + r.w; x += 2) {
            const int px = std::clamp(static_cast<int>(x * sx), 0, picture_.width() - 1);
            const int py = std::clamp(static_cast<int>(y * sy), 0, picture_.height() - 1);
            const QRgb p = picture_.pixel(px, py);
            red += qRed(p), green += qGreen(p), blue += qBlue(p);
            ++n;
        }
    if (n == 0) return std::nullopt;
    red /= n, green /= n, blue /= n;
    if (it->second.kind == KitKind::StyledButton) {
        // The button's own shading runs from light grey at its top to almost clear at its foot;
        // halfway down, where the caption is, it covers the picture by the mean of the two.
        const skin::StyledButtonLook& look = skin::normalLook;
        const double cover = (look.fillStartAlpha + look.fillEndAlpha) / 2.0 / 255.0;
        const unsigned grey = skin::kStyledFillStartColour;
        red = red * (1 - cover) + ((grey >> 16) & 0xFF) * cover;
        green = green * (1 - cover) + ((grey >> 8) & 0xFF) * cover;
        blue = blue * (1 - cover) + (grey & 0xFF) * cover;
    }
    auto byte = [](double v) { return static_cast<unsigned>(std::clamp(v, 0.0, 255.0) + 0.5) & 0xFF; };
    return (byte(red) << 16) | (byte(green) << 8) | byte(blue);
}

// Visibility is the item's own flag, so it reads back the same whether or not the window is shown.
bool KitSurface::visible(int id) const {
    auto it = items_.find(id);
    if (it == items_.end()) return false;
    if (it->second.widget) return !it->second.widget->isHidden();
    // On the window the kit's record decides: a tab control shows and hides its pages' items itself.
    if (skin::SkinItem* c = kitItem(id)) return c->visible() != 0;
    return it->second.visible;
}

void KitSurface::setVisible(int id, bool on) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    if (it->second.widget) {
        it->second.widget->setVisible(on);
        return;
    }
    it->second.visible = on;
    if (skin::SkinItem* c = kitItem(id)) c->visible(on ? 1 : 0);
}

void KitSurface::move(int id, ItemRect r) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    if (it->second.widget) {
        it->second.widget->setGeometry(toQRect(r));
        return;
    }
    it->second.rect = r;
    if (skin::SkinItem* c = kitItem(id)) c->move(r.x, r.y, r.w, r.h);
}

ItemRect KitSurface::rect(int id) const {
    auto it = items_.find(id);
    if (it == items_.end()) return {};
    if (QWidget* w = it->second.widget) {
        const QRect g = w->geometry();
        return {g.x(), g.y(), g.width(), g.height()};
    }
    return it->second.rect;
}

void KitSurface::setImage(int id, const std::string& imageBytes) {
    auto it = items_.find(id);
    if (it == items_.end() || (it->second.kind != KitKind::Picture && it->second.kind != KitKind::ImageButton)) return;
    it->second.imageBytes = imageBytes;
    skin::SkinItem* c = kitItem(id);
    if (auto* picture = dynamic_cast<skin::PictureItem*>(c)) picture->loadImage(QByteArray::fromStdString(imageBytes));
    else if (auto* button = dynamic_cast<skin::ImageButtonItem*>(c)) button->setImage(QByteArray::fromStdString(imageBytes));
}

void KitSurface::setDisabled(int id, bool on) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    if (it->second.widget) {
        it->second.widget->setDisabled(on);
        return;
    }
    it->second.disabled = on;
    if (skin::SkinItem* c = kitItem(id)) c->disabled(on ? 1 : 0);
}

bool KitSurface::disabled(int id) const {
    auto it = items_.find(id);
    if (it == items_.end()) return false;
    if (it->second.widget) return !it->second.widget->isEnabled();
    return it->second.disabled;
}

void KitSurface::raise(int id) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    if (it->second.widget) it->second.widget->raise();
    else if (skin::SkinItem* c = kitItem(id)) c->changeZOrder(1);
}

bool KitSurface::checked(int id) const {
    auto it = items_.find(id);
    return it != items_.end() && checkedOf(it->second);
}

void KitSurface::setChecked(int id, bool on) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    it->second.checked = on;
    if (auto* c = dynamic_cast<skin::CheckBoxItem*>(it->second.control.get())) {
        if (c->isAdded()) c->checked(on ? 1 : 0);
        else c->checkState = on ? skin::Checked : skin::Unchecked;
    } else if (auto* r = dynamic_cast<skin::RoundItem*>(it->second.control.get())) {
        if (r->isAdded()) r->checked(on ? 1 : 0);
        else r->checkedValue = on ? 1 : 0;
    }
}

void KitSurface::setTip(int id, const std::string& text) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    // Kept on the item too, so the tip comes back when the window is skinned anew.
    it->second.tip = text;
    if (it->second.control) it->second.control->fields.text = text;
    else if (it->second.widget) it->second.widget->setToolTip(QString::fromStdString(text));
}

QWidget* KitSurface::widget(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second.widget;
}

int KitSurface::captionButtonFlag(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? 0 : it->second.captionFlag;
}

int KitSurface::captionButtonId(int flag) const {
    for (const auto& [id, item] : items_)
        if (item.captionFlag == flag) return id;
    return 0;
}

void KitSurface::emitClick(int id) {
    // A kit item is clicked as its accelerator would: its own click (a caption button's command),
    // then the click callback.
    if (const int index = kitIndexOf(id)) {
        adaptor_->window()->clickItem(index);
        return;
    }
    auto it = items_.find(id);
    if (it == items_.end() || !click_) return;
    click_(id, 0, it->second.kind);
}

bool KitSurface::eventFilter(QObject* watched, QEvent* event) {
    // Captions placed or made since the attach stand where they are shown.
    if (watched == window_ && event->type() == QEvent::Show) fitCaptionColours();
    // A skinned window's size reaches the resize callback through the kit.
    // The gradient standing in for a missing picture grows with a window that outgrows it.
    if (watched == window_ && event->type() == QEvent::Resize && adaptor_ && fallback_ &&
        (fallbackSizeFor(window_->size(), stretched_).width() > picture_.width() ||
         fallbackSizeFor(window_->size(), stretched_).height() != picture_.height())) {
        const std::string picture = fallbackPicture(fallbackSizeFor(window_->size(), stretched_));
        picture_ = QImage::fromData(QByteArray::fromStdString(picture));
        adaptor_->setPicture(QByteArray::fromStdString(picture), false);
        fitCaptionColours();
    }
    if (watched == window_ && event->type() == QEvent::Resize && !adaptor_) {
        background_->setGeometry(0, 0, window_->width(), window_->height());
        if (resize_) resize_(window_->width(), window_->height());
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace common
