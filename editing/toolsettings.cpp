#include "editing/toolsettings.h"

PaintSettings ToolSettings::paint() const
{
    PaintSettings settings = values_;
    if (settings.drawingMode >= kDrawingModeFirstGroup && groupOf_)
        settings.group = groupOf_(settings.drawingMode).value_or(TTileNamed{});
    return settings;
}

void ToolSettings::setAltitudeMode(int index)
{
    values_.altitudeMode =
        index >= 0 && index <= 3 ? static_cast<AltitudeMode>(index) : AltitudeMode::OnlyChangeTile;
}
