#pragma once
// What every catalogue plug-in is made of: a layer class that holds the objects of one family
// class, a list view of it shown as a palette tab of the modelling main UI, and a property-grid
// item that chooses one of the catalogue's objects for a link property (a value of type
// osg::observer_ptr<T>) of the edited objects.
//
// A plug-in declares its three classes with the macros and the template below, registers them
// in its own registration file, and runs mCatalogueInit with its table from iPluginInit:
//   1. no class "iLayersManager": false, nothing registered;
//   2. (text domain first, when the table says so) the layer registered under its class name;
//      false when the layer made is not of the table's class (the class cannot be made, or a
//      layer of another class holds the name);
//   3. the class icons; the steps the table adds before the palette;
//   4. with the main UI "dEdivoru" of the ribbon kind: a palette (iLayerCompoundView) bound to
//      the layer, with the plug-in's list view, put as a tab into its palette group (the group
//      is made when missing; a tab already present under the view id is kept);
//   5. the layer's alias; the steps the table adds after it;
//   6. the property item class bound to the link type (a type already bound keeps its item).
//
// GUI thread only; every registration lasts until the process ends.

#include "framework/scene/document/iNodeLayer.h"

#include <vector>

struct iPluginInfoData;

// The layer's identity: the registry identity and OpenSceneGraph's META_Object members, the
// library name being the plug-in's. It leaves the access public.
#define CATALOGUE_LAYER_CLASS(Name, Library)                                                                 \
    KORRIN_IDENTITY(Name, iNodeLayer, 1, Library)                                                            \
    void read(iInStream&, int) {}                                                                            \
    void write(iOutStream&) {}

struct mCatalogueTable {
    struct Icon {
        const char* className;
        const char* path;
    };
    enum DomainStep { NoDomain, DomainBeforeLayer, DomainAfterLayer };

    const char* plugin;                      // the deliverable's name, the prefix of the view id
    const char* layerClass;                  // also the layer's name
    const char* viewClass;                   // the list view, made by name
    const char* groupId;                     // the palette group
    const char* groupTitle;                  // untranslated
    const char* tabLabel;                    // untranslated
    const char* layerAlias;                  // untranslated
    const char* tabIconClass;                // the tab shows the class icon of this class
    std::vector<Icon> icons;                 // class icons set in step 3
    const char* iconsOfChildrenOf = nullptr; // every class derived from it gets icons[0].path
    const char* itemType = nullptr;
    const char* itemClass = nullptr;
    DomainStep domain = NoDomain;
    void (*beforePalette)() = nullptr;
    void (*afterAlias)(iNodeLayer* layer) = nullptr;
    // The plug-in's information texts (untranslated) and version.
    const char* infoName = nullptr;
    const char* infoDescription = nullptr;
    const char* infoVersion = "3.0.0";
};

extern const char* const CatalogueAnalysisGroup; // "Ferrow::mKarvoMainUI::mTabbedViewAnalysisGroup"
extern const char* const CatalogueElementsGroup; // "Ferrow::mKarvoMainUI::mTabbedViewElementsGroup"

bool mCatalogueInit(const mCatalogueTable& table);
void mCatalogueInformations(const mCatalogueTable& table, iPluginInfoData* info);

// The loader's entry points of a catalogue plug-in whose table `makeTable()` gives (the file
// includes framework/gui/shell/iPluginInterface.h): the pre-initialisation and the release do
// nothing, the initialisation is mCatalogueInit.
#define CATALOGUE_ENTRY_POINTS(makeTable)                                                                    \
    extern "C" {                                                                                             \
    IPLUGIN_ENTRY_POINT bool iPluginPreInit() {                                                              \
        return true;                                                                                         \
    }                                                                                                        \
    IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {                                                      \
        return mCatalogueInit(makeTable());                                                                  \
    }                                                                                                        \
    IPLUGIN_ENTRY_POINT void iPluginFree() {}                                                                \
    IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {                                    \
        mCatalogueInformations(makeTable(), info);                                                           \
    }                                                                                                        \
    }
