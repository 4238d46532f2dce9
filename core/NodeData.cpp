#include "core/NodeData.h"

namespace {

constexpr NodeModel kModels[] = {
    {"ZRK-4TQK-485", true},
    {"ZRK-4TQK-USB", true},
    {"ZRK-4TQW-485", false},
    {"ZRK-4TQW-USB", false},
};

} // namespace

const NodeModel* FindModel(const QString& name)
{
    for (const NodeModel& model : kModels) {
        if (name == QLatin1String(model.name))
            return &model;
    }
    return nullptr;
}

bool TNodeData::Interpolates() const
{
    const NodeModel* model = FindModel(Info.Model);
    return model && model->interpolates;
}
