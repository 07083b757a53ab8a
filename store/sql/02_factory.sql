-- Factory assignments of the nine buttons of device "3306", in key order:
-- left, right and middle button, DPI cycle, rapid fire, scroll up, scroll
-- down, forward and back. iButton is the function kind, iClick the item
-- within the kind and byFun the device function code derived from both; the
-- captions are the English texts of the items.

insert into iprofs_button_default(keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,Device)
    values(1,'Left button',2,0,1,0,0,'Left button',0,0,0,0,'3306');
insert into iprofs_button_default(keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,Device)
    values(2,'Right button',2,1,2,0,0,'Right button',0,0,0,0,'3306');
insert into iprofs_button_default(keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,Device)
    values(3,'Middle button',2,2,3,0,0,'Middle button',0,0,0,0,'3306');
insert into iprofs_button_default(keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,Device)
    values(4,'DPI cycle',3,0,13,0,0,'DPI cycle',0,0,0,0,'3306');
insert into iprofs_button_default(keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,Device)
    values(5,'Rapid fire',2,10,21,0,0,'Rapid fire',0,0,0,0,'3306');
insert into iprofs_button_default(keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,Device)
    values(6,'Scroll up',2,6,9,0,0,'Scroll up',0,0,0,0,'3306');
insert into iprofs_button_default(keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,Device)
    values(7,'Scroll down',2,7,10,0,0,'Scroll down',0,0,0,0,'3306');
insert into iprofs_button_default(keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,Device)
    values(8,'Forward',2,4,7,0,0,'Forward',0,0,0,0,'3306');
insert into iprofs_button_default(keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,Device)
    values(9,'Back',2,3,8,0,0,'Back',0,0,0,0,'3306');

-- Factory performance and lighting: level 2 of five in use (400, 800, 1600,
-- 2400 and 3200 DPI, in units of 100), 1000 reports per second (rate index 3),
-- pointer speed 10 of 20, lighting effect 2 with option A 0 and option B 2,
-- and the lighting page's initial colours (stored as 0xRRGGBB).
insert into iprofs_dpi_default(IDs,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,iCr7)
    values(1,1,4,8,16,24,32,5,3,10,131074,16711680,0,65535,16711680,16777215,65535,16777215);
