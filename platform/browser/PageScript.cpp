#include "PageScript.h"

#include "platform/ShownValue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace kestrova {

namespace {

using json = nlohmann::json;

// Over the DevTools pipe the script runs in a world of its own, where nothing the page defined is
// seen; through WebDriver it runs in the page's world, where the page may have replaced anything
// it can reach before the script runs. So the script takes the functions it calls from the
// prototypes at its start, calls them with Reflect.apply, reads the lengths of strings and of its
// own arrays (which no page can forge), and fills its own arrays by defining their elements, so
// that no setter of the page's takes a value away. What a page can still forge makes a wrong list
// of links, never a large or misshapen answer: each string is bounded, the links are counted, and
// all strings together have a budget.
//
// A link in the viewport is hit-tested where a press would land: a few points of its first line,
// its middle first, each whole CSS pixels as a press is made. The first point where the topmost
// element is the link or inside it gives the part of the box to aim at; a link with none is
// covered (by a banner, an overlay, or a box too thin for any whole pixel).
constexpr const char* kScript = R"js('use strict';
const apply = Reflect.apply, define = Object.defineProperty, describe = Object.getOwnPropertyDescriptor;
const getter = (type, name) => { const d = describe(type.prototype, name); return d && d.get; };
const MOST = @MOST@, LONGEST = @LONGEST@;
let budget = 1048576;
const anchorHref = getter(HTMLAnchorElement, 'href'), areaHref = getter(HTMLAreaElement, 'href');
const nodeCount = getter(NodeList, 'length'), rectCount = getter(DOMRectList, 'length');
const rectX = getter(DOMRectReadOnly, 'x'), rectY = getter(DOMRectReadOnly, 'y');
const rectWidth = getter(DOMRectReadOnly, 'width'), rectHeight = getter(DOMRectReadOnly, 'height');
const rootOf = getter(Document, 'documentElement');
const clientWidth = getter(Element, 'clientWidth'), clientHeight = getter(Element, 'clientHeight');
const querySelector = Document.prototype.querySelector, querySelectorAll = Document.prototype.querySelectorAll;
const getAttribute = Element.prototype.getAttribute, hasAttribute = Element.prototype.hasAttribute;
const getClientRects = Element.prototype.getClientRects;
const getBoundingClientRect = Element.prototype.getBoundingClientRect;
const checkVisibility = Element.prototype.checkVisibility, computedStyle = window.getComputedStyle;
const fromPoint = Document.prototype.elementFromPoint, contains = Node.prototype.contains;
const floor = Math.floor, most = Math.max;
const slice = String.prototype.slice;
const number = v => (typeof v === 'number' && v === v && v !== 1 / 0 && v !== -1 / 0 ? v : 0);
const text = (v, whole) => {
  if (typeof v !== 'string') return '';
  let t = v;
  if (t.length > LONGEST) {
    if (whole) return '';
    t = apply(slice, v, [0, LONGEST]);
    if (typeof t !== 'string' || t.length > LONGEST) return '';
  }
  budget -= t.length;
  return t;
};
const put = (list, value) => {
  define(list, list.length, { __proto__: null, value, writable: true, enumerable: true, configurable: true });
};
const box = el => {
  const lines = apply(getClientRects, el, []);
  const count = number(apply(rectCount, lines, []));
  for (let i = 0; i < count && i < 64; ++i) {
    const line = lines[i];
    if (number(apply(rectWidth, line, [])) >= 1 && number(apply(rectHeight, line, [])) >= 1) return line;
  }
  return apply(getBoundingClientRect, el, []);
};
const shown = (el, width, height) => {
  if (typeof checkVisibility === 'function')
    return !!apply(checkVisibility, el, [{ __proto__: null, visibilityProperty: true, checkVisibilityCSS: true,
                                           opacityProperty: true, checkOpacity: true }]);
  const style = apply(computedStyle, window, [el]);
  return style.display !== 'none' && style.visibility !== 'hidden' && width > 0 && height > 0;
};
const SPOTS = [[0.5, 0.5], [0.25, 0.5], [0.75, 0.5], [0.5, 0.25], [0.5, 0.75],
               [0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]];
const hitAt = (el, x, y, w, h, width, height) => {
  if (x + w <= 0 || y + h <= 0 || x >= width || y >= height) return [0, 0, 0, 0, 0];
  for (let i = 0; i < SPOTS.length; ++i) {
    const px = floor(x + w * SPOTS[i][0]), py = floor(y + h * SPOTS[i][1]);
    if (px < 0 || py < 0 || px >= width || py >= height) continue;
    const top = apply(fromPoint, document, [px, py]);
    if (top && (top === el || apply(contains, el, [top]))) {
      const cw = most(1, w / 3), ch = most(1, h / 3);
      return [1, px + 0.5 - cw / 2, py + 0.5 - ch / 2, cw, ch];
    }
  }
  return [2, 0, 0, 0, 0];
};
const root = apply(rootOf, document, []);
// In quirks mode the root's client height is the whole document's, not the viewport's.
const standards = apply(getter(Document, 'compatMode'), document, []) === 'CSS1Compat';
const width = (standards && root && number(apply(clientWidth, root, []))) || number(innerWidth);
const height = (standards && root && number(apply(clientHeight, root, []))) || number(innerHeight);
const base = apply(querySelector, document, ['base[target]']);
const baseTarget = base ? text(apply(getAttribute, base, ['target']), false) : '';
const found = apply(querySelectorAll, document, ['a[href], area[href]']);
const count = number(apply(nodeCount, found, []));
const links = [];
for (let i = 0; i < count && links.length < MOST && budget > 0; ++i) {
  try {
    const el = found[i];
    let href;
    try { href = apply(anchorHref, el, []); } catch (e) { href = apply(areaHref, el, []); }
    const own = apply(getAttribute, el, ['target']);
    const r = box(el);
    const x = number(apply(rectX, r, [])), y = number(apply(rectY, r, []));
    const w = number(apply(rectWidth, r, [])), h = number(apply(rectHeight, r, []));
    const row = [];
    put(row, text(href, true));
    put(row, text(apply(getAttribute, el, ['href']), false));
    put(row, own === null ? baseTarget : text(own, false));
    put(row, !!apply(hasAttribute, el, ['download']));
    put(row, x);
    put(row, y);
    put(row, w);
    put(row, h);
    const visible = shown(el, w, h);
    put(row, visible);
    const hit = visible ? hitAt(el, x, y, w, h, width, height) : [0, 0, 0, 0, 0];
    for (let j = 0; j < hit.length; ++j) put(row, number(hit[j]));
    put(links, row);
  } catch (e) {
    // An element the page has made unreadable is left out.
  }
}
const answer = [];
put(answer, text(location.href, true));
put(answer, width);
put(answer, height);
put(answer, links);
return answer;)js";

// Through WebDriver the page's own functions may have been replaced; over the DevTools pipe the
// script runs in a world where they have not.
constexpr const char* kLinkAtPointScript = R"js('use strict';
const apply = Reflect.apply, describe = Object.getOwnPropertyDescriptor;
const fromPoint = Document.prototype.elementFromPoint, closest = Element.prototype.closest;
const anchorHref = describe(HTMLAnchorElement.prototype, 'href').get;
const areaHref = describe(HTMLAreaElement.prototype, 'href').get;
const top = apply(fromPoint, document, [@X@, @Y@]);
const link = top ? apply(closest, top, ['a[href], area[href]']) : null;
if (!link) return [0, ''];
let href = '';
try { href = apply(anchorHref, link, []); } catch (e) { try { href = apply(areaHref, link, []); } catch (e2) { href = ''; } }
return [1, typeof href === 'string' && href.length <= @LONGEST@ ? href : ''];)js";

// The fields of one link in the script's answer, in its order.
enum LinkField : std::size_t {
    Href, RawHref, Target, Download, X, Y, Width, Height, Visible, Hit, HitX, HitY, HitWidth, HitHeight, LinkFields
};

[[noreturn]] void Misshapen(const std::string& browser, const json& part)
{
    std::string shown = part.dump(-1, ' ', true, json::error_handler_t::replace);
    if (shown.size() > 200)
        shown = shown.substr(0, 200) + "...";
    throw Failure("The page of " + browser + " gave an answer that is no reading of it: " + shown);
}

std::string Text(const json& value, const std::string& browser)
{
    if (!value.is_string() || value.get_ref<const std::string&>().size() > kMostPageText)
        Misshapen(browser, value);
    return value.get<std::string>();
}

double Number(const json& value, const std::string& browser)
{
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        Misshapen(browser, value);
    return value.get<double>();
}

bool Flag(const json& value, const std::string& browser)
{
    if (!value.is_boolean())
        Misshapen(browser, value);
    return value.get<bool>();
}

std::int32_t Pixels(double value)
{
    constexpr double kMost = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, 0.0, kMost));
}

PageLink LinkFromAnswer(const json& row, const std::string& browser)
{
    if (!row.is_array() || row.size() != LinkFields)
        Misshapen(browser, row);
    PageLink link;
    link.href = Text(row[Href], browser);
    link.rawHref = Text(row[RawHref], browser);
    link.target = Text(row[Target], browser);
    link.hasDownload = Flag(row[Download], browser);
    link.box = {Number(row[X], browser), Number(row[Y], browser), Number(row[Width], browser), Number(row[Height], browser)};
    link.visible = Flag(row[Visible], browser);
    const double hit = Number(row[Hit], browser);
    if (hit != 0 && hit != 1 && hit != 2)
        Misshapen(browser, row);
    link.hit = hit == 1 ? LinkHit::Hit : hit == 2 ? LinkHit::Covered : LinkHit::NotInView;
    link.hitBox = {Number(row[HitX], browser), Number(row[HitY], browser), Number(row[HitWidth], browser),
                   Number(row[HitHeight], browser)};
    return link;
}

} // namespace

const std::string& PageReadingScript()
{
    static const std::string script = [] {
        std::string text(kScript);
        const auto fill = [&text](std::string_view name, std::size_t value) {
            text.replace(text.find(name), name.size(), std::to_string(value));
        };
        fill("@MOST@", kMostPageLinks);
        fill("@LONGEST@", kMostPageText);
        return text;
    }();
    return script;
}

std::string LinkAtPointScript(std::int32_t x, std::int32_t y)
{
    std::string text(kLinkAtPointScript);
    const auto fill = [&text](std::string_view name, const std::string& value) {
        text.replace(text.find(name), name.size(), value);
    };
    fill("@X@", std::to_string(x));
    fill("@Y@", std::to_string(y));
    fill("@LONGEST@", std::to_string(kMostPageText));
    return text;
}

std::optional<std::string> WhyNotPressed(const PageLink& link, const json& answer, const std::string& browser)
{
    if (!answer.is_array() || answer.size() != 2 || !answer[0].is_number_integer())
        Misshapen(browser, answer);
    const std::string there = Text(answer[1], browser);
    if (answer[0] != 1)
        return "the link to \"" + ShownValue(link.href) + "\" is covered by another element";
    if (there != link.href)
        return "the link to \"" + ShownValue(link.href) + "\" has changed its address";
    return std::nullopt;
}

PageView PageViewFromAnswer(const json& answer, const std::string& browser)
{
    if (!answer.is_array() || answer.size() != 4 || !answer[3].is_array() || answer[3].size() > kMostPageLinks)
        Misshapen(browser, answer);
    PageView view;
    view.address = Text(answer[0], browser);
    view.viewport = {Pixels(Number(answer[1], browser)), Pixels(Number(answer[2], browser))};
    if (view.viewport.width < 1 || view.viewport.height < 1)
        throw Failure("The page of " + browser + " has no viewport.");
    view.links.reserve(answer[3].size());
    for (const json& row : answer[3])
        view.links.push_back(LinkFromAnswer(row, browser));
    return view;
}

std::string PageCaptureUndoingScript(bool keepLock)
{
    // Read and called in a world where the page's own redefinitions are not seen (over the pipe),
    // and even so through the prototypes rather than the document's own properties.
    std::string script = R"(
const found = [];
let exited = Promise.resolve();
if (document.fullscreenElement) {
  found.push('full screen');
  exited = Document.prototype.exitFullscreen.call(document).catch(() => {});
}
if (document.pointerLockElement) {
  found.push('pointer lock');
)";
    if (!keepLock)
        script += "  Document.prototype.exitPointerLock.call(document);\n";
    script += "}\nreturn exited.then(() => found);\n";
    return script;
}

bool Found(const nlohmann::json& answer, std::string_view what)
{
    if (!answer.is_array())
        return false;
    for (const auto& item : answer)
        if (item.is_string() && item.get<std::string>() == what)
            return true;
    return false;
}

} // namespace kestrova
