#include "TResultModel.h"

const std::string& TResultModel::Text(const std::string& name) const
{
    static const std::string empty;
    auto it = texts_.find(name);
    return it == texts_.end() ? empty : it->second;
}
