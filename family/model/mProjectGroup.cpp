/*
 * Keeps the descriptive texts of a project and exposes them to the property registry and the
 * record. Both constructors register the properties, since either may create the first object of
 * the class. The copy constructor, read() and write() each go through the full set of texts, so
 * they have to stay in step.
 */
#include "family/model/mProjectGroup.h"

mProjectGroup::mProjectGroup() {
    registerProperties();
}

mProjectGroup::mProjectGroup(const mProjectGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {
    registerProperties();
    // These fields belong to this class, so the base's copy constructor does not carry them over;
    // a text left out here would be lost in copies.
    m_nomeprogettista = source.m_nomeprogettista;
    m_indirizzoprogettista = source.m_indirizzoprogettista;
    m_telprogettista = source.m_telprogettista;
    m_faxprogettista = source.m_faxprogettista;
    m_progetto = source.m_progetto;
    m_comune = source.m_comune;
    m_data = source.m_data;
}

mProjectGroup::~mProjectGroup() = default;

void mProjectGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        using C = mProjectGroup;
        iClass* cls = staticClass();
        __register_property__(cls, "string", "nomeprogettista", "Progetto", &C::get_nomeprogettista,
                              &C::set_nomeprogettista);
        __register_property__(cls, "string", "indirizzoprogettista", "Progetto", &C::get_indirizzoprogettista,
                              &C::set_indirizzoprogettista);
        __register_property__(cls, "string", "telprogettista", "Progetto", &C::get_telprogettista,
                              &C::set_telprogettista);
        __register_property__(cls, "string", "faxprogettista", "Progetto", &C::get_faxprogettista,
                              &C::set_faxprogettista);
        __register_property__(cls, "string", "progetto", "Progetto", &C::get_progetto, &C::set_progetto);
        __register_property__(cls, "string", "comune", "Progetto", &C::get_comune, &C::set_comune);
        __register_property__(cls, "string", "data", "Progetto", &C::get_data, &C::set_data);
    });
}

void mProjectGroup::read(iInStream& in, int) {
    std::string texts[7];
    for (std::string& text : texts)
        text = in.readString();
    if (in.fail())
        return; // cut short: the registry reports it, and the values stay as they were
    // The position in the array decides the property, from texts[0] for nomeprogettista to
    // texts[6] for data.
    set_nomeprogettista(texts[0]);
    set_indirizzoprogettista(texts[1]);
    set_telprogettista(texts[2]);
    set_faxprogettista(texts[3]);
    set_progetto(texts[4]);
    set_comune(texts[5]);
    set_data(texts[6]);
}

// The order here is the layout of the record. A text added or moved must be matched in read(),
// including the size of its array.
void mProjectGroup::write(iOutStream& out) {
    out.writeString(m_nomeprogettista);
    out.writeString(m_indirizzoprogettista);
    out.writeString(m_telprogettista);
    out.writeString(m_faxprogettista);
    out.writeString(m_progetto);
    out.writeString(m_comune);
    out.writeString(m_data);
}
