#pragma once
// Interface references: reference-counted, shared by whoever holds them.

#include <memory>

class IInterface
{
public:
    virtual ~IInterface() = default;
};

using TInterface = std::shared_ptr<IInterface>;
