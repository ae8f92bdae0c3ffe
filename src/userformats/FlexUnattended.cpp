/*
 * Resolves, without showing a dialog, the reference choices for a user-defined input or output
 * format. Resolve takes the format name (the given one, else the remembered one) and confirms that
 * the format exists in the store. It then fills each of the eight lists from the format's own key,
 * else from the file header, else from the remembered settings or the list's default. It then
 * checks the units and directions. Each missing or disallowed value ends the run with one
 * exclamation box and no result. The two public functions copy a successful result into the
 * reader's or writer's choices, together with the format name.
 */
#include "userformats/FlexUnattended.h"

#include <algorithm>

#include "geodesy/Angles.h"
#include "platform/ProfileDocument.h"
#include "userformats/FlexForm.h"

namespace zv {

namespace {

// The format's name and its eight reference values, in FlexList order.
struct Reference {
  std::string name;
  std::string values[8];
  // The enumerator's integer value is the array index, so every list passed in must convert to 0
  // through 7.
  std::string& operator[](FlexList l) { return values[static_cast<int>(l)]; }
  const std::string& operator[](FlexList l) const { return values[static_cast<int>(l)]; }
};

// Quotes each item, puts commas between them and " or " before the last one: {"N","S"} gives 'N'
// or 'S', {"a","b","c"} gives 'a', 'b' or 'c', and an empty list gives "".
std::string JoinedOr(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text.append(i + 1 == items.size() ? " or " : ", ");
    text.append("'").append(items[i]).append("'");
  }
  return text;
}

// The reference value of a list that the file's header gives; empty for
// units and directions, which are the format's choice.
std::string FromHeader(const FileHeader* file, FlexList l) {
  // Input runs pass no header, so their missing lists fall through to the remembered settings.
  if (!file) return "";
  switch (l) {
    case FlexList::CoordinateSystem:
      return file->CoordinateSystem;
    case FlexList::Zone:
      return file->Zone;
    case FlexList::HorizontalDatum:
      return file->HorizontalDatum;
    case FlexList::VerticalDatum:
      return file->VerticalDatum;
    default:
      return "";
  }
}

// Returns nullopt after the first message box; on success, every list holds a value, though one
// that is not checked may still be empty.
std::optional<Reference> Resolve(Ui& ui, FlexDirection direction, const std::string& appFolder,
                                 const SettingsStore& remembered, const std::string& formatName,
                                 const FileHeader* file) {
  const bool in = direction == FlexDirection::In;
  const char* section = FlexSection(direction);
  const FlexStore store = in ? FlexStore::Input(appFolder) : FlexStore::Output(appFolder);
  Reference r;
  // An explicit name wins over the name remembered under this direction's section.
  r.name = formatName.empty() ? remembered.get(section, kFlexFormatKey, "") : formatName;
  if (r.name.empty()) {
    ui.exclaim(std::string("No user-defined ") + (in ? "input" : "output") +
                   " format was named.\r\nName a format of '" + store.path() +
                   "' as the configuration (the fifth field of -t), or use one in the window "
                   "first.",
               "Format Required");
    return std::nullopt;
  }
  // An unknown name stops here; Resolve adds no message of its own.
  if (!store.checkFormat(ui, r.name)) return std::nullopt;
  const ProfileDocument doc = ProfileDocument::Load(store.path());
  // Chooses angle formats rather than linear units for the horizontal units, and makes both
  // directions required.
  const bool geographic = doc.value(r.name, "Coordinate Type", "") == kGeographic;
  // Records which lists the format itself named. This decides whether the geographic override
  // applies, and which source an invalid value's message names.
  bool fromFormat[8] = {};
  for (FlexList l : kFlexLists) {
    std::string value = doc.value(r.name, FlexListKey(l), "");
    fromFormat[static_cast<int>(l)] = !value.empty();
    // Precedence is format, then header, then remembered value or default. For example, a format
    // without a Zone key writing a file whose header has a zone takes the header's zone.
    if (value.empty()) value = FromHeader(file, l);
    if (value.empty()) value = remembered.get(section, FlexListKey(l), FlexListDefault(l));
    r[l] = value;
  }
  // A coordinate system from the header or from memory gives way to the geographic one, and the
  // zone is cleared; one named by the format stays.
  if (geographic && !fromFormat[static_cast<int>(FlexList::CoordinateSystem)]) {
    r[FlexList::CoordinateSystem] = kGeographicCoordinates;
    r[FlexList::Zone].clear();
  }

  struct Check {
    FlexList list;
    bool applies;
    std::vector<std::string> allowed;
    const char* title;
    const char* text;
  };
  // Vertical units are required only when the vertical datum is not "None", and both directions
  // only for geographic formats.
  const Check checks[] = {
      {FlexList::HorizontalUnits, true, geographic ? AngleFormatNames() : LinearUnitNames(),
       "Specify Horizontal Units", "You must specify the Horizontal Units."},
      {FlexList::VerticalUnits, r[FlexList::VerticalDatum] != "None", LinearUnitNames(),
       "Specify Vertical Units", "You must specify the Vertical Units."},
      {FlexList::LatitudeDirection,
       geographic,
       {"N", "S"},
       "Specify Latitude Direction",
       "You must specify a Latitude Direction."},
      {FlexList::LongitudeDirection,
       geographic,
       {"E", "W"},
       "Specify Longitude Direction",
       "You must specify a Longitude Direction."},
  };
  // The checks run in table order, so the units are reported before the directions.
  for (const Check& c : checks) {
    const std::string& value = r[c.list];
    if (!c.applies) continue;
    const std::string key = FlexListKey(c.list);
    if (value.empty()) {
      ui.exclaim(std::string(c.text) + "\r\nThe format '" + r.name + "' of '" + store.path() +
                     "' has no key \"" + key + "\", and none is remembered under \"" + section +
                     "\".",
                 c.title);
      return std::nullopt;
    }
    if (std::find(c.allowed.begin(), c.allowed.end(), value) == c.allowed.end()) {
      // FromHeader gives nothing for these four lists, so a value the format did not name came
      // from the remembered settings or from a list default.
      const std::string where = fromFormat[static_cast<int>(c.list)]
                                    ? "of the format '" + r.name + "' of '" + store.path() + "'"
                                    : std::string("remembered under \"") + section + "\"";
      ui.exclaim(
          "The " + key + " '" + value + "' " + where + " must be " + JoinedOr(c.allowed) + ".",
          "Invalid " + key);
      return std::nullopt;
    }
  }
  return r;
}

// The resolved reference into the reader's or writer's choices.
void FillChoices(const Reference& r, FlexReference& c) {
  c.coordinateSystem = r[FlexList::CoordinateSystem];
  c.zone = r[FlexList::Zone];
  c.horizontalDatum = r[FlexList::HorizontalDatum];
  c.horizontalUnits = r[FlexList::HorizontalUnits];
  c.verticalDatum = r[FlexList::VerticalDatum];
  c.verticalUnits = r[FlexList::VerticalUnits];
  c.latitudeDirection = r[FlexList::LatitudeDirection];
  c.longitudeDirection = r[FlexList::LongitudeDirection];
}

}  // namespace

// No header is passed, so any list the format leaves out comes from the remembered settings.
std::optional<FlexInChoices> UnattendedFlexInChoices(Ui& ui, const std::string& appFolder,
                                                     const SettingsStore& remembered,
                                                     const std::string& formatName) {
  std::optional<Reference> r =
      Resolve(ui, FlexDirection::In, appFolder, remembered, formatName, nullptr);
  if (!r) return std::nullopt;
  FlexInChoices c;
  FillChoices(*r, c);
  c.formatName = r->name;
  return c;
}

// The file's header supplies the coordinate system, zone and datums that the format does not name.
std::optional<FlexOutChoices> UnattendedFlexOutChoices(Ui& ui, const std::string& appFolder,
                                                       const SettingsStore& remembered,
                                                       const std::string& formatName,
                                                       const FileHeader* file) {
  std::optional<Reference> r =
      Resolve(ui, FlexDirection::Out, appFolder, remembered, formatName, file);
  if (!r) return std::nullopt;
  FlexOutChoices c;
  FillChoices(*r, c);
  c.formatName = r->name;
  return c;
}

}  // namespace zv
