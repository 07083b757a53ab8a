-- The seven tables of the profile database. Every key grows on each insert
-- (AUTOINCREMENT never reuses a number), so "max(id)" is always the newest row.
-- Text columns are sized for the buffers the program reads them into.

create table iprofile (
    pid integer primary key autoincrement,
    profilename varchar(30) not null default '',
    userid integer not null default 0,
    email varchar(255) not null default '',
    dID integer not null default 0,
    devName varchar(16) not null default '3306',
    Buttons integer not null default 9,
    ProfileMatch varchar(255) not null default '',
    datatime timestamp
);

create table iprofs_button (
    IDs integer primary key autoincrement,
    pID integer not null,
    keyID integer not null,
    keyName varchar(50) not null default '',
    iButton integer not null default 0,
    iClick integer not null default 0,
    byFun integer not null default 0,
    byVKey integer not null default 0,
    byID integer not null default 0,
    byString varchar(255) not null default '',
    iMode integer not null default 0,
    iCount integer not null default 0,
    bDelay integer not null default 0,
    iDelay integer not null default 0,
    datatime timestamp
);
create index iprofs_button_pid on iprofs_button(pID, keyID);

create table iprofs_button_default (
    IDs integer primary key autoincrement,
    keyID integer not null,
    keyName varchar(50) not null default '',
    iButton integer not null default 0,
    iClick integer not null default 0,
    byFun integer not null default 0,
    byVKey integer not null default 0,
    byID integer not null default 0,
    byString varchar(255) not null default '',
    iMode integer not null default 0,
    iCount integer not null default 0,
    bDelay integer not null default 0,
    iDelay integer not null default 0,
    Device varchar(16) not null default '3306'
);

create table iprofs_dpi (
    IDs integer primary key autoincrement,
    pID integer not null,
    iDPI integer not null default 0,
    iDPI1 integer not null default 0,
    iDPI2 integer not null default 0,
    iDPI3 integer not null default 0,
    iDPI4 integer not null default 0,
    iDPI5 integer not null default 0,
    i5Cnt integer not null default 0,
    iRat integer not null default 0,
    iAcc integer not null default 0,
    iBrDrSp integer not null default 0,
    iCr1 integer not null default 0,
    iCr2 integer not null default 0,
    iCr3 integer not null default 0,
    iCr4 integer not null default 0,
    iCr5 integer not null default 0,
    iCr6 integer not null default 0,
    iCr7 integer not null default 0,
    datatime timestamp
);
create index iprofs_dpi_pid on iprofs_dpi(pID);

create table iprofs_dpi_default (
    IDs integer primary key autoincrement,
    iDPI integer not null default 0,
    iDPI1 integer not null default 0,
    iDPI2 integer not null default 0,
    iDPI3 integer not null default 0,
    iDPI4 integer not null default 0,
    iDPI5 integer not null default 0,
    i5Cnt integer not null default 0,
    iRat integer not null default 0,
    iAcc integer not null default 0,
    iBrDrSp integer not null default 0,
    iCr1 integer not null default 0,
    iCr2 integer not null default 0,
    iCr3 integer not null default 0,
    iCr4 integer not null default 0,
    iCr5 integer not null default 0,
    iCr6 integer not null default 0,
    iCr7 integer not null default 0
);

create table imacro (
    ID integer primary key autoincrement,
    UserID integer not null default 1,
    macroname varchar(30) not null default '',
    Action integer not null default 0,
    MacroLen integer not null default 0,
    DataTime timestamp
);

create table imacros (
    ID integer primary key autoincrement,
    parentID integer not null,
    macroInfo integer not null default 0,
    datatime timestamp
);
create index imacros_parent on imacros(parentID, ID);
