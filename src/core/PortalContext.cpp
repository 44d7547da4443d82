#include "core/PortalContext.h"

#include "platform/scene/Behaviour.h"

namespace mirel {

PortalContext& PortalOf(EngineServices& services) {
  if (!services.product) services.product = std::make_shared<PortalContext>();
  // Only the portal sets a product context; anything else there is a wiring fault.
  auto* portal = dynamic_cast<PortalContext*>(services.product.get());
  if (!portal) {
    services.product = std::make_shared<PortalContext>();
    portal = static_cast<PortalContext*>(services.product.get());
  }
  return *portal;
}

PortalContext& PortalOf(const Behaviour& behaviour) {
  if (!behaviour.HasScene()) {
    static PortalContext none;
    none = PortalContext{};
    return none;
  }
  return PortalOf(behaviour.Services());
}

}  // namespace mirel
