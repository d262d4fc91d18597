/* The register's areas, one line each: KKT_AREA(Name) for the class
 * NameArea of areas/NameArea.h, made by makeNameArea(RegisterModel&) in
 * areas/NameArea.cpp. Their parts of the state file follow in this order;
 * a new area goes at the end.
 */
KKT_AREA(Link)
KKT_AREA(Receipt)
KKT_AREA(Shift)
KKT_AREA(FiscalMemory)
KKT_AREA(NonFiscal)
KKT_AREA(Eklz)
KKT_AREA(Programming)
KKT_AREA(Journal)
KKT_AREA(FreeForm)
KKT_AREA(Monitor)
KKT_AREA(Certification)
KKT_AREA(Status)
#undef KKT_AREA
