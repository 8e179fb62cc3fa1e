#ifndef KCPLUGINIDENTITY_H
#define KCPLUGINIDENTITY_H

#include "sdk/kcplugininfo.h"

// The KiPlugin getters of a plug-in's root object, answered unchanged from
// its information record: written in a public section of the root class as
// KC_PLUGIN_IDENTITY(m_info), where m_info is the KcPluginInfo member the
// root object fills when it is created.
//
// A macro rather than a base class: the root class must name the interface
// of its kind among its own bases, or its qt_metacast no longer finds the
// interface by its class name.
// clang-format off
#define KC_PLUGIN_IDENTITY(record)                                             \
    int type() const override { return record.type; }                          \
    const QUuid &uuid() const override { return record.uuid; }                 \
    const QString &name() const override { return record.name; }               \
    const QString &description() const override { return record.description; } \
    const QString &version() const override { return record.version; }         \
    const QString &vendor() const override { return record.vendor; }           \
    const QPixmap &icon() const override { return record.icon; }               \
    const QPixmap &image() const override { return record.image; }
// clang-format on

#endif // KCPLUGINIDENTITY_H
